#ifndef FIELDLABELS_H
#define FIELDLABELS_H

// Labels of the record editor's fields in the interface's language. The
// schema catalogue describes each field in English; the editor shows the
// French label and, under the English translation, the catalogue's words.

#include <QString>

namespace FieldLabels {

// The label of the field whose catalogue description is `description`,
// translated; a description without a label is shown as it is.
QString label(const char *description);

} // namespace FieldLabels

#endif // FIELDLABELS_H
