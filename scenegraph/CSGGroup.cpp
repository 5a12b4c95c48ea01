/*
 * Runs preparation, drawing, saving and loading over an ordered list of owned children. Order
 * matters when drawing, since a child's matrix change also acts on the siblings after it until the
 * group restores the matrix. Loading asks the factory for each node, lets the node read itself and
 * then appends it.
 */
#include "CSGGroup.h"

#include <GL/gl.h>

#include "CSGNodeFactory.h"
#include "XmlElement.h"

CSGGroup::~CSGGroup() {
    // Inside a destructor the virtual call reaches this class's clear(), not an override in a
    // derived class.
    clear();
}

void CSGGroup::clear() {
    // Destroy first to last, as the list is ordered.
    for (auto& child : children) child.reset();
    children.clear();
}

void CSGGroup::prepareGL() {
    glPushMatrix();
    for (auto& child : children) child->prepareGL();
    glPopMatrix();
}

void CSGGroup::render(float time) {
    glPushMatrix();
    if (saveLightState) glPushAttrib(GL_LIGHTING_BIT);
    GLuint name = 0;
    for (auto& child : children) {
        // Nested groups stack their names, so a selection hit reads as a path of child positions
        // from the outside in.
        glPushName(name++);
        child->render(time);
        glPopName();
    }
    if (saveLightState) glPopAttrib();
    glPopMatrix();
}

void CSGGroup::writeGroup(FILE* out, const char* elementName) const {
    fprintf(out, "<%s SaveLightState = \"%i\" >\n", elementName, saveLightState ? 1 : 0);
    for (const auto& child : children) child->xmlWrite(out);
    fprintf(out, "</%s>\n", elementName);
}

void CSGGroup::xmlWrite(FILE* out) const {
    writeGroup(out, "CSGGroup");
}

void CSGGroup::xmlRead(const XmlElement& element, CSGNodeFactory& factory) {
    clear();
    // Only "0" changes the flag; any other value, or none, leaves it as it was.
    if (element.attribute("SaveLightState") == "0") saveLightState = false;
    for (const XmlElement& childElement : element.children) {
        std::unique_ptr<CSGNode> child = factory.createNode(childElement);
        if (!child) continue;  // unknown element names are skipped with their subtree
        child->xmlRead(childElement, factory);
        children.push_back(std::move(child));
    }
}

CSGNode* CSGGroup::getChild(unsigned index) const {
    return index < children.size() ? children[index].get() : nullptr;
}

bool CSGGroup::findNode(const CSGNode* node, unsigned& position, CSGGroup*& parent) {
    for (unsigned i = 0; i < children.size(); ++i) {
        CSGNode* child = children[i].get();
        if (child == node) {
            position = i;
            parent = this;
            return true;
        }
        // By class, not by type code: an item may carry any code in its file.
        auto* sub = dynamic_cast<CSGGroup*>(child);
        // position and parent are written only on a match, and the group searched from is never
        // matched itself.
        if (sub && sub->findNode(node, position, parent)) return true;
    }
    return false;
}

CSGNode* CSGGroup::append(std::unique_ptr<CSGNode> node) {
    children.push_back(std::move(node));
    // The pointer survives later growth of the list, because the list moves owners and not nodes.
    return children.back().get();
}
