/*
 * Sets up one GL light when drawn, and stores its three colours and position as numbered
 * attributes. The light stays on for whatever is drawn later, until an enclosing group restores
 * the lighting state.
 */
#include "CSGLight.h"

#include <GL/gl.h>

#include <string>

#include "ValueLimits.h"
#include "XmlElement.h"

void CSGLight::render(float) {
    // A light beyond the eight GL guarantees would name another capability.
    if (lightIndex < 0 || lightIndex >= kMaxLights) return;
    GLenum light = GL_LIGHT0 + lightIndex;
    glEnable(light);
    glLightfv(light, GL_DIFFUSE, diffuse);
    glLightfv(light, GL_AMBIENT, ambient);
    glLightfv(light, GL_SPECULAR, specular);
    // GL transforms the position by the matrix current at this call, so transforms drawn earlier
    // in the group move the light.
    glLightfv(light, GL_POSITION, position);
}

namespace {
void writeVec(FILE* out, const char* prefix, const float v[4]) {
    fprintf(out, "%s0= \"%f\" %s1= \"%f\" %s2= \"%f\" %s3= \"%f\" \n", prefix, v[0], prefix, v[1],
            prefix, v[2], prefix, v[3]);
}
void readVec(BoundedReader& a, const char* prefix, float v[4]) {
    // Builds the keys writeVec uses, such as DC0 to DC3.
    for (int i = 0; i < 4; ++i) v[i] = a.real(prefix + std::to_string(i), limits::kAnyNumber);
}
}  // namespace

// The index is not written; on loading, the factory numbers lights by order of creation.
void CSGLight::xmlWrite(FILE* out) const {
    fprintf(out, "<CSGLight\n");
    writeVec(out, "DC", diffuse);
    writeVec(out, "AC", ambient);
    writeVec(out, "SC", specular);
    writeVec(out, "PT", position);
    fprintf(out, "/>\n");
}

void CSGLight::xmlRead(const XmlElement& e, CSGNodeFactory& factory) {
    BoundedReader a(e, factory);
    readVec(a, "DC", diffuse);
    readVec(a, "AC", ambient);
    readVec(a, "SC", specular);
    readVec(a, "PT", position);
}
