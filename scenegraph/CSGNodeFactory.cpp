/*
 * Maps element names to new nodes with default fields, which the caller then fills through
 * xmlRead. A null result tells the caller to skip the element.
 */
#include "CSGNodeFactory.h"

#include "CSGLight.h"
#include "CSGTransforms.h"
#include "XmlElement.h"

std::unique_ptr<CSGNode> CSGNodeFactory::createNode(const XmlElement& element) {
    const std::string_view n = element.name;
    // The ninth light gets index 8 and so draws nothing.
    if (n == "CSGLight") return std::make_unique<CSGLight>(nextLightIndex++);
    if (n == "CSGGroup") return std::make_unique<CSGGroup>();
    if (n == "CSGRotation") return std::make_unique<CSGRotation>();
    if (n == "CSGTranslation") return std::make_unique<CSGTranslation>();
    if (n == "CSGTransformation") return std::make_unique<CSGTransformation>();
    if (n == "CSGAnimRotation") return std::make_unique<CSGAnimRotation>();
    if (n == "CSGAnimZPrecession") return std::make_unique<CSGAnimZPrecession>();
    return nullptr;
}

void CSGNodeFactory::clear() {
    rootGroup.clear();
    // The next file's lights start at index 0 again.
    nextLightIndex = 0;
    messages.clear();
}
