#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ToviPlugin {

/// A standard URL-encoded web form: text fields in the order they were added.
class WebForm {
public:
    void AddField(std::string name, std::string value);

    const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields; }
    /// The value of the first field of that name, or empty.
    std::string Value(const std::string& name) const;
    /// "name=value&name=value", each part percent-encoded (spaces as "+").
    std::string Encode() const;

    static std::string EncodeComponent(const std::string& text);

private:
    std::vector<std::pair<std::string, std::string>> fields;
};

}  // namespace ToviPlugin
