#include "platform/mime/GMimeEntityReader.h"

#include "platform/mime/GMimeSetup.h"
#include "platform/mime/GObjectRef.h"

#include <gmime/gmime.h>

namespace platform {

namespace {

QByteArray partBytes(GMimePart *part)
{
    GMimeDataWrapper *content = g_mime_part_get_content(part);
    if (!content)
        return {};
    auto stream = GObjectRef<GMimeStream>::adopt(g_mime_stream_mem_new());
    g_mime_data_wrapper_write_to_stream(content, stream.get());
    GByteArray *array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.get()));
    return QByteArray(reinterpret_cast<const char *>(array->data), qsizetype(array->len));
}

// The content as text: converted from the charset the part names, UTF-8
// (and US-ASCII, its subset) as it stands.
QString partText(GMimePart *part, const QByteArray &bytes)
{
    const char *charset = g_mime_object_get_content_type_parameter(GMIME_OBJECT(part), "charset");
    if (charset && g_ascii_strcasecmp(charset, "utf-8") != 0 && g_ascii_strcasecmp(charset, "us-ascii") != 0) {
        gsize written = 0;
        if (gchar *utf8 = g_convert(bytes.constData(), bytes.size(), "UTF-8", charset, nullptr, &written, nullptr)) {
            const QString text = QString::fromUtf8(utf8, qsizetype(written));
            g_free(utf8);
            return text;
        }
    }
    return QString::fromUtf8(bytes);
}

// Fills *entity from object; false for an object of no kind a reader shows.
bool fill(GMimeObject *object, MimeEntity *entity)
{
    if (GMimeContentType *type = g_mime_object_get_content_type(object)) {
        entity->type = QByteArray(g_mime_content_type_get_media_type(type)).toLower();
        entity->subtype = QByteArray(g_mime_content_type_get_media_subtype(type)).toLower();
    }
    entity->disposition = QByteArray(g_mime_object_get_disposition(object));
    if (GMIME_IS_MULTIPART(object)) {
        entity->kind = MimeEntity::Kind::Multipart;
        GMimeMultipart *multipart = GMIME_MULTIPART(object);
        const int count = g_mime_multipart_get_count(multipart);
        for (int i = 0; i < count; ++i) {
            MimeEntity child;
            if (fill(g_mime_multipart_get_part(multipart, i), &child))
                entity->children.append(std::move(child));
        }
        return true;
    }
    if (GMIME_IS_MESSAGE_PART(object)) {
        entity->kind = MimeEntity::Kind::Message;
        if (GMimeMessage *message = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object))) {
            gchar *text = g_mime_object_to_string(GMIME_OBJECT(message), nullptr);
            entity->content = QByteArray(text);
            entity->hasContent = true;
            g_free(text);
        }
        return true;
    }
    if (!GMIME_IS_PART(object))
        return false;
    entity->kind = MimeEntity::Kind::Leaf;
    GMimePart *part = GMIME_PART(object);
    if (const char *fileName = g_mime_part_get_filename(part))
        entity->fileName = QString::fromUtf8(fileName);
    entity->hasContent = g_mime_part_get_content(part) != nullptr;
    if (!entity->hasContent)
        return true;
    entity->content = partBytes(part);
    if (entity->type == "text" || g_mime_object_get_content_type_parameter(object, "charset"))
        entity->text = partText(part, entity->content);
    return true;
}

} // namespace

bool GMimeEntityReader::parse(const QByteArray &raw, MimeEntity *top, QString *error)
{
    initializeGMime();
    auto stream = GObjectRef<GMimeStream>::adopt(g_mime_stream_mem_new_with_buffer(raw.constData(), gsize(raw.size())));
    auto parser = GObjectRef<GMimeParser>::adopt(g_mime_parser_new_with_stream(stream.get()));
    auto message = GObjectRef<GMimeMessage>::adopt(g_mime_parser_construct_message(parser.get(), nullptr));
    GMimeObject *body = message ? g_mime_message_get_mime_part(message.get()) : nullptr;
    if (!body || !fill(body, top)) {
        if (error)
            *error = QStringLiteral("not a MIME message");
        return false;
    }
    return true;
}

} // namespace platform
