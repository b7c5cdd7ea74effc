// The slot panel's window.
#include "authoring/SlotPanel.h"

#include "authoring/SlotPanelModel.h"
#include "scripttools/TimelineSource.h"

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

} // namespace

void DrawSlotPanel(SlotPanelModel& model, const TimelineSource& source, int windowWidth,
                   float bottom)
{
    const float width = SlotPanelWidth;
    ImGui::SetNextWindowPos({static_cast<float>(windowWidth) - width - 8.0f, 8.0f});
    ImGui::SetNextWindowSizeConstraints({width, 0.0f}, {width, bottom - 16.0f});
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
                              slot.name, value.value, scene, i);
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
            if (picked)
                DrawLines(source, scene, slot);
        }
    }
    if (running == 0)
        ImGui::TextColored(Dim, "no scene runs");
    ImGui::End();
}
