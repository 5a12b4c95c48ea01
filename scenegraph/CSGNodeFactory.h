#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CSGGroup.h"
#include "XmlElement.h"

// Creates nodes by element name and holds the tree being read in rootGroup.
class CSGNodeFactory {
public:
    int nextLightIndex = 0;
    CSGGroup rootGroup;

    virtual ~CSGNodeFactory() = default;
    // A new node with its creation defaults for a scene-graph element name,
    // or nullptr for any other name.
    virtual std::unique_ptr<CSGNode> createNode(const XmlElement& element);
    // Deletes the tree and resets the light counter.
    virtual void clear();

    // What reading said about the file (a list cut short, ...), in order.
    std::vector<XmlDiagnostic> messages;
    void warn(const XmlElement& element, std::string text) {
        messages.push_back({XmlDiagnostic::Message, element.line, std::move(text)});
    }
};
