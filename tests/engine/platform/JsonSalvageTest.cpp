// The salvaging reader: a sound document reads exactly as the strict reader reads it (the
// save data relies on the same types: unsigned, signed, double), and the depth a hostile
// document can reach is bounded.
#include "engine/platform/JsonSalvage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::JsonSalvage;

TEST(JsonSalvage, ASoundDocumentReadsAsTheStrictReaderReadsIt) {
    const char* documents[] = {
        R"({"a":[true,false,null],"b":{"c":"d"},"e":[],"f":{}})",
        R"([0,-0,7,-7,18446744073709551615,18446744073709551616,-9223372036854775808,-9223372036854775809])",
        R"([1.5,-2e3,1E-3,12.0,0.1e+2])",
        R"({"esc":"\" \\ \/ \b \f \n \r \t \u0041 \u00e9 \u20ac \ud83c\udfbe","raw":"é € 🎾"})",
        " \t\r\n{ \"spaced\" : [ 1 , 2 ] } \n",
        R"("just a string")",
    };
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        const auto result = JsonSalvage::read(text);
        EXPECT_TRUE(result.dropped.empty()) << result.dropped.front();
        EXPECT_FALSE(result.syntaxError);
        const auto strict = JsonSalvage::Json::parse(text);
        EXPECT_EQ(result.value, strict);
        EXPECT_EQ(result.value.dump(), strict.dump());
    }
}

TEST(JsonSalvage, NestingBeyondTheLimitStopsTheReadingThere) {
    const std::string deep = "{\"kept\":1,\"deep\":" + std::string(100000, '[') + "}";
    const auto result = JsonSalvage::read(deep);
    EXPECT_TRUE(result.syntaxError);
    EXPECT_EQ(result.value, (JsonSalvage::Json{{"kept", 1}}));
}

} // namespace
