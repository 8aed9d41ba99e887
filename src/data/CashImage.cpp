/*
 * Saves the picture's bytes as a single field and gives nullopt when the reader reports a failed
 * read.
 */
#include "src/data/CashImage.h"

#include "src/data/RecordReader.h"
#include "src/data/RecordWriter.h"

void CashImage::WriteRecord(RecordWriter& writer) const { writer.WriteBytes(Bytes); }

std::optional<CashImage> CashImage::ReadRecord(RecordReader& reader, std::uint16_t)
{
    CashImage image(reader.ReadBytes());
    if (!reader.Ok()) return std::nullopt;
    return image;
}
