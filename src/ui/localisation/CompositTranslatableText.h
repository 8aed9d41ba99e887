#pragma once
#include "engine/core/Component.h"

#include <string>
#include <vector>

class Text;

// A label made of several translated keys: when it starts, placeholder {i} of
// its format takes the text of key i ("{0}: {1}"). Any text on the template
// only marks the label as used; a label left empty there stays empty.
class CompositTranslatableText : public Component {
public:
    void Translate();

    bool GetAutoTranslate() const { return m_autoTranslate; }
    void SetAutoTranslate(bool autoTranslate) { m_autoTranslate = autoTranslate; }
    const std::vector<std::string>& GetList() const { return m_list; }
    void SetList(std::vector<std::string> keys) { m_list = std::move(keys); }
    const std::string& GetFormat() const { return m_format; }
    void SetFormat(std::string format) { m_format = std::move(format); }

    bool forceUpper = false;   // the joined text in capitals

protected:
    void Start() override;

private:
    bool m_autoTranslate = true;
    std::vector<std::string> m_list;
    std::string m_format;
    Handle<Text> m_text;
};
