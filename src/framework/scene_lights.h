// Directional lights, point lights and light presets. Only what the frame set-up calls is
// declared so far; the module arrives with the game renderer.
#pragma once

// The scene's two lights to the renderer's light slots: slot 0 from light 0, the rest off.
void light_apply_scene_lights();
