// The slot panel's window.
#include "authoring/SlotPanel.h"

#include "authoring/SlotPanelModel.h"
#include "scripttools/TimelineSource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <imgui.h>

namespace {

const ImVec4 Changed{1.0f, 0.83f, 0.3f, 1.0f};
const ImVec4 Dim{0.6f, 0.62f, 0.68f, 1.0f};
const char* const KindNames[5] = {"Set", "Fade", "", "", "Trig"};

void DrawLines(const TimelineSource& source, int scene, const SceneSlot& slot)
{
    const char* file = source.scriptPath.c_str();
    for (const char* c = file; *c; ++c)
        if (*c == '/')
            file = c + 1;
    int shown = 0;
    for (const SlotLine& line : source.lines) {
        if (line.scene != scene || line.slot.type != slot.type || line.slot.index != slot.index)
            continue;
        const unsigned ms = line.ms;
        ImGui::TextColored(Dim, "  %s:%d  %u:%02u.%03u %s", file, line.line, ms / 60000,
                           ms / 1000 % 60, ms % 1000,
                           line.kind >= 0 && line.kind < 5 ? KindNames[line.kind] : "");
        ++shown;
    }
    if (slot.type == ValueBool && slot.index == ParamsSyncFlag)
        ImGui::TextColored(Dim, "  and the patterns' pulses (UsePattern)");
    else if (shown == 0)
        ImGui::TextColored(Dim, "  no line of the script writes it");
}

// The picked slot's value, to drag or type; a changed value is asked for
// when the field lets go of it (a drag writes once, at its end).
void DrawValueField(SlotPanelModel& model, int scene, const SceneSlot& slot, double now,
                    SlotRequest& request)
{
    double& value = model.EditedValue();
    if (!model.Editing())
        value = ShownValue(now);
    ImGui::SetNextItemWidth(SlotPanelWidth * 0.5f);
    bool done = false;
    if (slot.type == ValueBool) {
        bool on = value != 0.0;
        done = ImGui::Checkbox("##value", &on);
        value = on ? 1.0 : 0.0;
        model.SetEditing(false);
    } else {
        const float speed = slot.type == ValueLng
                                ? 0.05f
                                : static_cast<float>(std::max(0.001, std::fabs(value) * 0.01));
        if (slot.type == ValueLng) {
            int whole = static_cast<int>(std::lround(value));
            ImGui::DragInt("##value", &whole, speed);
            value = whole;
        } else {
            ImGui::DragScalar("##value", ImGuiDataType_Double, &value, speed, nullptr, nullptr,
                              "%.6g");
        }
        model.SetEditing(ImGui::IsItemActive());
        done = ImGui::IsItemDeactivatedAfterEdit();
    }
    ImGui::SameLine();
    ImGui::TextColored(Dim, "set at this beat");
    if (done) {
        request.set = true;
        request.scene = scene;
        request.slot = {slot.type, slot.index};
        request.value = value;
    }
}

} // namespace

double ShownValue(double value)
{
    // Far below anything a slot means; what a fade's arithmetic leaves.
    return std::fabs(value) < 1e-9 ? 0.0 : value;
}

SlotRequest DrawSlotPanel(SlotPanelModel& model, const TimelineSource& source,
                          const OverlayBox& box)
{
    SlotRequest request;
    const float width = SlotPanelWidth;
    ImGui::SetNextWindowPos({box.x, box.y});
    ImGui::SetNextWindowSizeConstraints({width, 0.0f}, {width, std::max(60.0f, box.height)});
    ImGui::SetNextWindowBgAlpha(0.7f);
    ImGui::Begin("slots", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    char label[96];
    int running = 0;
    for (int scene = 0; scene < SceneCount; ++scene) {
        const SceneReading& reading = model.Scene(scene);
        if (!reading.running)
            continue;
        ++running;
        ImGui::Text("%d %s", scene, SceneName(scene));
        const EntryList<SceneSlot> slots = DescribeScene(scene).slots;
        for (int i = 0; i < slots.count; ++i) {
            const SceneSlot& slot = slots[i];
            const SlotReading& value = reading.slots[i];
            if (slot.type == ValueDbl)
                std::snprintf(label, sizeof label, "%s %s.%d %-20s %.4g##%d.%d",
                              value.changed ? "*" : " ", SlotTypeName(slot.type), slot.index,
                              slot.name, ShownValue(value.value), scene, i);
            else
                std::snprintf(label, sizeof label, "%s %s.%d %-20s %.0f##%d.%d",
                              value.changed ? "*" : " ", SlotTypeName(slot.type), slot.index,
                              slot.name, value.value, scene, i);
            const bool picked = model.PickedScene() == scene && model.PickedSlot() == i;
            if (value.changed)
                ImGui::PushStyleColor(ImGuiCol_Text, Changed);
            if (ImGui::Selectable(label, picked))
                model.Pick(scene, i);
            if (value.changed)
                ImGui::PopStyleColor();
            if (picked) {
                DrawValueField(model, scene, slot, value.value, request);
                DrawLines(source, scene, slot);
            }
        }
    }
    if (running == 0)
        ImGui::TextColored(Dim, "no scene runs");
    ImGui::End();
    return request;
}
