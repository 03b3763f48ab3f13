/*
 * Looks up a field's label in the translations, with its description as disambiguation, or returns
 * the bare description.
 */
#include "fieldlabels.h"

#include "tarselschema.h"

#include <QCoreApplication>

namespace FieldLabels {

QString label(const FieldDescriptor &field)
{
    if (field.label == nullptr)
        return QString::fromLatin1(field.description);
    return QCoreApplication::translate("FieldLabels", field.label, field.description);
}

} // namespace FieldLabels
