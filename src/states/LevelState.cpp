#include "states/LevelState.h"

#include "behaviors/SavePointBehavior.h"
#include "editor/EditorState.h"
#include "engine/Trace.h"
#include "graphics/Camera.h"
#include "level/LevelFiles.h"
#include "objects/ObjectManager.h"

void LevelSetUp()
{
  const ObjectList& objects = GetObjectList();
  if (!objects.empty())
  {
    // Objects added later (spores) go on top of the level's.
    SetObjectCounters(objects.back()->layer, objects.back()->id);
  }
  SetUpLevelCameras();
  PlacePlayerAtSavePoints();
}

void LevelLoad()
{
  Trace(TraceDebug, "GSLevel Load Complete");
  ConnectEditorToLevelFiles();
  LoadLevel(LevelFile);
}

void LevelInit()
{
  LevelSetUp();
  Trace(TraceDebug, "GSLevel Init Complete");
}

void LevelUpdate(float)
{
  Trace(TraceDebug, "GSLevel Update");
}

void LevelShutdown()
{
  SetEditorActive(false);
  Trace(TraceDebug, "GSLevel Shutdown Complete");
}

void LevelUnload()
{
  Trace(TraceDebug, "GSLevel Unload Complete");
  ClearObjects();
}
