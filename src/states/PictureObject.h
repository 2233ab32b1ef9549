#pragma once
// The screens' building block: an object with a textured sprite and a
// stationary transform, put into the world at the next layer.

#include "objects/GameObject.h"
#include "physics/Vector3.h"

#include <string>

class Sprite;

GameObjectPtr AddPictureObject(const std::string& name, const std::string& spriteLabel, const std::string& imagePath,
                               Vector3 scale, Vector3 translation = {});

Sprite* SpriteOf(GameObject& object);
