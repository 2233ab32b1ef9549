#pragma once
// The menu and header widgets of the inspector, noted under their labels like
// the rest of the editor's widgets (editor/Widgets.h).

#include "engine/UserInterface.h"

#include <imgui.h>

namespace ui
{
inline bool CollapsingHeader(const char* label)
{
  const bool open = ImGui::CollapsingHeader(label);
  NoteUserInterfaceItem(label);
  return open;
}

// Open while the pointer rests on it or it was clicked; a disabled one never
// opens. Noted only while closed: an open menu has begun its own window, and
// the library no longer knows where the menu's own line was.
inline bool BeginMenu(const char* label, bool enabled = true)
{
  const bool open = ImGui::BeginMenu(label, enabled);
  if (!open)
  {
    NoteUserInterfaceItem(label);
  }
  return open;
}

inline bool MenuItem(const char* label, bool enabled = true)
{
  const bool chosen = ImGui::MenuItem(label, nullptr, false, enabled);
  NoteUserInterfaceItem(label);
  return chosen;
}
}
