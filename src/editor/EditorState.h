#pragma once
// Whether the level editor is open over the running level. Debug views
// (collider outlines) draw only while it is.

bool IsEditorActive();
void SetEditorActive(bool active);
