/*
 * Keeps a list of equally sized textures behind one version number. Add and Set put a candidate
 * through Fits, and a refused one leaves both list and version as they were. Layer reads a slot
 * back and answers an index out of range with an empty pointer.
 */
#include "engine/render/TextureArray.h"

#include "engine/core/Log.h"

#include <string>

bool TextureArray::Fits(const std::shared_ptr<Texture2D>& layer, const char* operation) const
{
    if (!layer) {
        Log::Error(std::string("render: texture array ") + operation + " got no texture; the array is unchanged");
        return false;
    }
    if (!m_layers.empty() && (layer->width() != width() || layer->height() != height())) {
        Log::Error(std::string("render: texture array ") + operation + " got a " + std::to_string(layer->width()) +
                   " x " + std::to_string(layer->height()) + " texture for layers of " + std::to_string(width()) +
                   " x " + std::to_string(height()) + "; the array is unchanged");
        return false;
    }
    return true;
}

int TextureArray::Add(std::shared_ptr<Texture2D> layer)
{
    if (!Fits(layer, "add")) return -1;
    m_layers.push_back(std::move(layer));
    ++m_version;
    return Count() - 1;
}

bool TextureArray::Set(int index, std::shared_ptr<Texture2D> layer)
{
    if (index < 0 || index >= Count()) {
        Log::Error("render: texture array has no layer " + std::to_string(index) + " of " + std::to_string(Count()) +
                   "; the array is unchanged");
        return false;
    }
    // A lone layer may be replaced by one of any size.
    if (Count() > 1 && !Fits(layer, "set")) return false;
    // With no texture, this is reached only when the array has one layer; Fits then logs the
    // refusal and returns false.
    if (!layer) return Fits(layer, "set");
    m_layers[static_cast<std::size_t>(index)] = std::move(layer);
    ++m_version;
    return true;
}

const std::shared_ptr<Texture2D>& TextureArray::Layer(int index) const
{
    // The result is a reference, so the empty answer needs an object that outlives the call.
    static const std::shared_ptr<Texture2D> none;
    if (index < 0 || index >= Count()) return none;
    return m_layers[static_cast<std::size_t>(index)];
}
