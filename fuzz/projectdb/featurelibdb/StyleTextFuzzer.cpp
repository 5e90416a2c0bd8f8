// Styles texts of feature-type and attribute-template rows, as found in databases written by
// other devices, read into every kind of style and parameter record.
#include "projectdb/featurelibdb/AttributeParamText.h"
#include "projectdb/featurelibdb/FeatureStyleText.h"
#include "projectdb/featurelibdb/KeyValueText.h"

#include "featurelib/AttributeItem.h"
#include "featurelib/FeatureItem.h"
#include "featurelib/Kinds.h"
#include "platform/Text.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text =
        platform::fromGb(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (unsigned kind = featurekind::Point; kind <= featurekind::Grid; ++kind) {
        FeatureItem item(kind);
        featurelibdb::readFeatureStyle(text, item);
        QString written;
        featurelibdb::featureStyleText(item, written);
    }
    for (unsigned kind = attrkind::Number; kind <= attrkind::Group; ++kind) {
        AttributeItem item(kind);
        featurelibdb::readAttributeParams(text, item);
        QString written;
        featurelibdb::leafParamText(item, written);
    }
    featurelibdb::KeyValueText::value(text, QStringLiteral("default"));
    return 0;
}
