#pragma once

// Starts a frame of the game's 3D view: clears colour and depth, switches on
// the fixed lighting state (light 0, colour tracking of ambient and diffuse,
// normalised normals, depth test, back-face culling) and sets the perspective
// projection (45 degrees, near 0.5, far 1000) for the given aspect ratio.
// Leaves the model-view matrix mode current. The game and the level tool's
// render draw with the same state.
void beginGameFrame(float aspect);

// The fixed lighting state of the game's view alone: colour tracking of
// ambient and diffuse for both faces, lighting with light 0, normalised
// normals, depth test and back-face culling. The editor's preview draws
// with it too.
void setLitRenderState();

// Switches on clip planes 0 to 3 just outside the floor's edges (a floor of
// width x heigth centred on the origin) under the current model-view matrix,
// so nothing beyond the floor shows; endFloorClip() switches them off.
void beginFloorClip(int width, int heigth);
void endFloorClip();
