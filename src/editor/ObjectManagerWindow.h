#pragma once
// The object list window inside "Editor Menu".

void DrawObjectManager();
