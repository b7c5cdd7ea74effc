// The slot panel's window.
#include "authoring/SlotPanel.h"

#include "authoring/ClockText.h"
#include "authoring/SlotPanelModel.h"
#include "script/ScriptCommands.h"
#include "scripttools/TimelineSource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <imgui.h>

namespace {

// Draws one ImGui window listing the slots of each running scene and, under the picked slot, its
// value field and the script lines that write it. DrawSlotPanel walks the model's readings, turns
// a click into a Pick, and hands the picked slot to DrawValueField and then DrawLines. What must
// last between frames (the field's mode, the typed text, the edited value, the focus countdown)
// lives in the model. DrawValueField alone fills the SlotRequest, in the frame an edit is
// completed; in other frames it goes back with set false.
const ImVec4 Changed{1.0f, 0.83f, 0.3f, 1.0f};
const ImVec4 Dim{0.6f, 0.62f, 0.68f, 1.0f};

void DrawLines(const TimelineSource& source, int scene, const SceneSlot& slot)
{
    const char* file = source.scriptPath.c_str();
    for (const char* c = file; *c; ++c)
        if (*c == '/')
            file = c + 1;
    int shown = 0;
    for (const SlotLine& line : source.lines) {
        // The index counts within one type, so index 2 of a dbl and index 2 of a bool are
        // different slots: scene, type and index must all agree.
        if (line.scene != scene || line.slot.type != slot.type || line.slot.index != slot.index)
            continue;
        const CommandWord command = SlotCommand(line.kind);
        ImGui::TextColored(Dim, "  %s:%d  %s %s", file, line.line, ClockText(line.ms).text,
                           command == CommandNone ? "" : CommandName(command));
        ++shown;
    }
    if (slot.type == ValueBool && slot.index == ParamsSyncFlag)
        ImGui::TextColored(Dim, "  and the patterns' pulses (%s)", CommandName(CommandUsePattern));
    else if (shown == 0)
        ImGui::TextColored(Dim, "  no line of the script writes it");
}

// Selects the whole text when asked (a double-click in the field selects
// all of it, not a word).
int SelectAllWhenAsked(ImGuiInputTextCallbackData* data)
{
    // UserData is the address of the model's flag. It is cleared after one use, because the
    // callback runs every frame and selecting again would let each typed key replace the whole
    // text.
    bool* ask = static_cast<bool*>(data->UserData);
    if (*ask) {
        data->SelectAll();
        *ask = false;
    }
    return 0;
}

// The picked slot's value, to drag, or to type after a double-click: Enter
// asks for it, Escape (or a click elsewhere) puts the field away; what does
// not read as a value is said under the field. A dragged value is asked for
// when the drag lets go of it.
void DrawValueField(SlotPanelModel& model, int scene, const SceneSlot& slot, double now,
                    SlotRequest& request)
{
    double& value = model.EditedValue();
    // While idle the field follows the slot. During an edit the value is left alone, or the
    // running scene's value would undo the drag every frame.
    if (!model.Editing())
        value = ShownValue(now);
    ImGui::SetNextItemWidth(SlotPanelWidth * 0.5f);
    bool done = false;
    if (model.Field() == SlotPanelModel::FieldTyping) {
        int& focusFrames = model.FocusFrames();
        // StartTyping and a refused TakeTyped set the count to 2. The frame that sees 2 asks for
        // the focus, the next sees 1, and only at 0 may an inactive field be closed below: tested
        // sooner, it would close before it had the keyboard.
        if (focusFrames == 2)
            ImGui::SetKeyboardFocusHere();
        const bool entered = ImGui::InputText("##typed", model.Typed(), SlotPanelModel::TypedSize,
                                              ImGuiInputTextFlags_EnterReturnsTrue |
                                                  ImGuiInputTextFlags_AutoSelectAll |
                                                  ImGuiInputTextFlags_CallbackAlways,
                                              SelectAllWhenAsked, &model.SelectAllAsked());
        if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(0))
            model.SelectAllAsked() = true;
        if (entered) {
            // TakeTyped writes the same variable that value refers to. When it refuses, the field
            // stays open with the text and the error.
            done = model.TakeTyped(slot.type);
            if (done)
                model.StopEditing();
        } else if (focusFrames > 0) {
            --focusFrames;
        } else if (!ImGui::IsItemActive()) {
            model.StopEditing(); // Escape, or a click elsewhere
        }
    } else if (slot.type == ValueBool) {
        bool on = value != 0.0;
        if (ImGui::Checkbox("##value", &on)) {
            // A checkbox is done in one frame, so this only stamps the playhead's time;
            // StopEditing leaves that stamp for the request.
            model.StartDragging();
            value = on ? 1.0 : 0.0;
            done = true;
            model.StopEditing();
        }
    } else {
        // Units per pixel dragged: a lng needs 20 pixels for a step of 1, and a dbl of 250 moves
        // 2.5 a pixel. The floor of 0.001 lets a value of 0 be dragged at all.
        const float speed = slot.type == ValueLng
                                ? 0.05f
                                : static_cast<float>(std::max(0.001, std::fabs(value) * 0.01));
        // The toolkit's own typing mode is off: a double-click opens ours.
        if (slot.type == ValueLng) {
            int whole = static_cast<int>(std::lround(value));
            ImGui::DragInt("##value", &whole, speed, 0, 0, "%d", ImGuiSliderFlags_NoInput);
            value = whole;
        } else {
            ImGui::DragScalar("##value", ImGuiDataType_Double, &value, speed, nullptr, nullptr,
                              "%.6g", ImGuiSliderFlags_NoInput);
        }
        // Tested before IsItemActive, because the second press also activates the drag widget and
        // would start a drag instead of opening the text field.
        if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(0)) {
            // As the field shows it: a fade's 8.999999999999996 is typed over
            // as the 9 the author sees.
            char text[SlotPanelModel::TypedSize];
            std::snprintf(text, sizeof text, "%.6g", ShownValue(value));
            model.StartTyping(text);
        } else if (ImGui::IsItemActive()) {
            model.StartDragging();
        } else if (ImGui::IsItemDeactivatedAfterEdit()) {
            done = true;
            model.StopEditing();
        } else if (model.Field() == SlotPanelModel::FieldDragging) {
            // Pressed and let go without a change: back to idle with no request.
            model.StopEditing();
        }
    }
    ImGui::SameLine();
    ImGui::TextColored(Dim, model.Field() == SlotPanelModel::FieldTyping
                                ? "Enter sets it, Escape not"
                                : "set at this beat");
    if (model.TypedError()[0])
        ImGui::TextColored({1.0f, 0.5f, 0.4f, 1.0f}, "%s", model.TypedError());
    if (done) {
        request.set = true;
        request.scene = scene;
        request.slot = {slot.type, slot.index};
        request.value = value;
        request.atMs = model.EditedAtMs();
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
    // Equal widths fix the width, while the height follows the content up to the box's, or up to
    // 60 when the box is lower.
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
            // Taken before the click is handled, so a newly picked slot opens its field in the
            // next frame and at most one field is drawn in a frame.
            const bool picked = model.PickedScene() == scene && model.PickedSlot() == i;
            if (value.changed)
                ImGui::PushStyleColor(ImGuiCol_Text, Changed);
            if (ImGui::Selectable(label, picked))
                model.Pick(scene, i);
            // Popped before the field and the lines, which keep their own colours.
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
