#pragma once
// The editor's widgets: Dear ImGui's own, each noting its rectangle under its
// label, so that tests (and anything else) find it as a designer would, by
// what it says.

#include "engine/UserInterface.h"

#include <imgui.h>

#include <string>

namespace ui
{
inline bool Button(const char* label)
{
  const bool pressed = ImGui::Button(label);
  NoteUserInterfaceItem(label);
  return pressed;
}

inline bool Selectable(const char* label, bool selected = false)
{
  const bool chosen = ImGui::Selectable(label, selected);
  NoteUserInterfaceItem(label);
  return chosen;
}

inline bool InputText(const char* label, char* buffer, size_t capacity, ImGuiInputTextFlags flags = 0)
{
  const bool changed = ImGui::InputText(label, buffer, capacity, flags);
  NoteUserInterfaceItem(label);
  return changed;
}

inline bool TreeNode(const char* label)
{
  const bool open = ImGui::TreeNode(label);
  NoteUserInterfaceItem(label);
  return open;
}

// Coloured text, noted under the text itself.
inline void Text(const ImVec4& color, const std::string& text, float wrapWidth = 0.0f)
{
  if (wrapWidth > 0.0f)
  {
    ImGui::PushTextWrapPos(wrapWidth);
  }
  ImGui::TextColored(color, "%s", text.c_str());
  if (wrapWidth > 0.0f)
  {
    ImGui::PopTextWrapPos();
  }
  NoteUserInterfaceItem(text.c_str());
}

inline bool Checkbox(const char* label, bool* value)
{
  const bool changed = ImGui::Checkbox(label, value);
  NoteUserInterfaceItem(label);
  return changed;
}
}
