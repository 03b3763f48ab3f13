#ifndef FIELDLABELS_H
#define FIELDLABELS_H

// Labels of the record editor's fields in the interface's language. The
// schema catalogue gives each field of the editor's tables a French label
// beside its English description; the editor shows the label, and under the
// English translation the catalogue's words.

#include <QString>

struct FieldDescriptor;

namespace FieldLabels {

// The field's label, translated; a field without a label shows its
// description as it is.
QString label(const FieldDescriptor &field);

} // namespace FieldLabels

#endif // FIELDLABELS_H
