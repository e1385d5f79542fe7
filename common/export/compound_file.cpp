// gsf's headers come first: GLib spells some members "signals", which Qt defines.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include "common/export/compound_file.h"

#include <limits>
#include <mutex>

namespace {

// Runs gsf_init once per process, however many threads call at the same time; both functions below
// call it before any other libgsf call.
void ensureGsf()
{
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

}

QByteArray WrapInCompoundFile(const QByteArray& stream)
{
    ensureGsf();
    // The compound file is built in a memory output and never touches the disk.
    GsfOutput* sink = gsf_output_memory_new();
    GsfOutfile* ole = gsf_outfile_msole_new(sink);
    bool ok = ole != nullptr;
    if (ok) {
        // FALSE makes "Workbook" a stream rather than a storage, placed at the root of the
        // compound file.
        GsfOutput* child = gsf_outfile_new_child(ole, "Workbook", FALSE);
        ok = child && gsf_output_write(child, size_t(stream.size()),
                                       reinterpret_cast<const guint8*>(stream.constData()));
        if (child) {
            // The child is closed first and then the outfile, and the sink is read only after both
            // closes. A failed close makes the result empty even when the write succeeded.
            ok = gsf_output_close(child) && ok;
            g_object_unref(child);
        }
        ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
        g_object_unref(ole);
    }
    QByteArray bytes;
    if (ok) {
        // The buffer belongs to the sink, so it is copied into the QByteArray before the sink is
        // released below.
        const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink));
        bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(gsf_output_size(sink)));
    }
    // The sink is closed only if it is not closed already, so it is never closed twice.
    if (!gsf_output_is_closed(sink))
        gsf_output_close(sink);
    g_object_unref(sink);
    return bytes;
}

std::optional<QByteArray> CompoundFileStream(const QByteArray& file, const QString& name)
{
    ensureGsf();
    // The memory input only borrows the bytes; `file` outlives it.
    GsfInput* source = gsf_input_memory_new(reinterpret_cast<const guint8*>(file.constData()),
                                            gsf_off_t(file.size()), FALSE);
    if (!source)
        return std::nullopt;
    GError* error = nullptr;
    GsfInfile* ole = gsf_infile_msole_new(source, &error);
    // Our reference to the source is dropped at once, whether or not parsing worked. A failed
    // parse gives a null infile, and its error is freed unread.
    g_object_unref(source);
    if (error)
        g_error_free(error);
    if (!ole)
        return std::nullopt;
    std::optional<QByteArray> out;
    const int children = gsf_infile_num_children(ole);
    // The search ends at the first child whose name matches without regard to case and could be
    // read. A matching child that cannot be opened ends the search with no result.
    for (int i = 0; i < children && !out; ++i) {
        const char* childName = gsf_infile_name_by_index(ole, i);
        if (!childName || QString::fromUtf8(childName).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        GsfInput* child = gsf_infile_child_by_index(ole, i);
        if (!child)
            break;
        const gsf_off_t size = gsf_input_size(child);
        // A stream too large for an int-sized QByteArray is skipped, and the search goes on to
        // later children.
        if (size >= 0 && size <= gsf_off_t(std::numeric_limits<int>::max())) {
            QByteArray bytes(qsizetype(size), Qt::Uninitialized);
            // An empty stream gives an empty array without a read. A failed read leaves `out`
            // unset.
            if (size == 0 || gsf_input_read(child, size_t(size), reinterpret_cast<guint8*>(bytes.data())))
                out = bytes;
        }
        g_object_unref(child);
    }
    g_object_unref(ole);
    return out;
}
