// The framework's small services: levels, random numbers, ticks and error names.
#include "CGeneralSysUtils.h"
#include "OTErrName.h"
#include "OURand.h"
#include "OrvantaErrors.h"
#include "dbToGain.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(SystemServices, LevelsRandomNumbersTicksAndErrorNames) {
    EXPECT_DOUBLE_EQ(dbToGain(-100.0), 1e-5);
    EXPECT_DOUBLE_EQ(dbToGain(20.0), 10.0);
    EXPECT_DOUBLE_EQ(dbToGain(0.0), 1.0);
    // The same seed gives the same value; neighbouring addresses give different ones.
    EXPECT_EQ(OURand(0x08001000u), OURand(0x08001000u));
    std::set<long> values;
    for (unsigned long seed = 0x08001000u; seed < 0x08001000u + 64 * 4; seed += 4) values.insert(OURand(seed));
    EXPECT_EQ(values.size(), 64u);
    const unsigned long first = CGeneralSysUtils::GetTickCount();
    EXPECT_LT(CGeneralSysUtils::GetTickCount() - first, 10000u);
    EXPECT_STREQ(OTErrName(0), "no error");
    EXPECT_NE(std::string(OTErrName(kOrvantaDataCorrupt)).find("damaged"), std::string::npos);
    EXPECT_STREQ(OTErrName(123456), "unknown error");
}

}  // namespace
