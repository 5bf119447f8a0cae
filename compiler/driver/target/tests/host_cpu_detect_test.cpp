// Native processor detection on fixture descriptions of several machines.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "diagnostics/diagnostic_engine.h"
#include "target/host_cpu_detect.h"

namespace {

const char* const none = "<none>";

std::string text_or_none(const char* result)
{
    std::string text = result != nullptr ? result : none;
    std::free(const_cast<char*>(result));
    return text;
}

// Detection through the specs-language function, with TOV_CPUINFO naming the fixture.
std::string detect_fixture(const char* fixture, const char* mode)
{
    std::string path = std::string(std::getenv("TARGET_FIXTURES")) + "/" + fixture;
    setenv("TOV_CPUINFO", path.c_str(), 1);
    const char* argv[] = {mode};
    std::string result = text_or_none(host_detect_local_cpu(1, argv));
    unsetenv("TOV_CPUINFO");
    return result;
}

std::string detect_text(const std::string& description, host_cpu_mode mode)
{
    std::FILE* stream = fmemopen(const_cast<char*>(description.data()), description.size(), "r");
    if (stream == nullptr) {
        ADD_FAILURE() << "fmemopen";
        return none;
    }
    std::string result = text_or_none(detect_local_cpu(stream, mode));
    std::fclose(stream);
    return result;
}

std::string processor(const char* implementer, const char* variant, const char* part,
                      const char* features = "fp asimd crc32")
{
    return std::string("Features\t: ") + features + "\nCPU implementer\t: " + implementer +
           "\nCPU variant\t: " + variant + "\nCPU part\t: " + part + "\n\n";
}

TEST(HostCpuDetect, FixtureMachines)
{
    struct Case {
        const char* fixture;
        const char* mode;
        const char* expected;
    } cases[] = {
        {"neoverse-n1.cpuinfo", "cpu", "-mcpu=neoverse-n1+crc+crypto+nofp16+norcpc+nordma+nodotprod"},
        {"neoverse-n1.cpuinfo", "arch", "-march=armv8.2-a+crc+crypto+nordma"},
        {"neoverse-n1.cpuinfo", "tune", "-mtune=neoverse-n1"},
        // big.LITTLE: both parts name the pair; in arch mode only the first counts.
        {"cortex-a76-a55.cpuinfo", "cpu", "-mcpu=cortex-a76.cortex-a55+crc+crypto"},
        {"cortex-a76-a55.cpuinfo", "tune", "-mtune=cortex-a76.cortex-a55"},
        {"cortex-a76-a55.cpuinfo", "arch", "-march=armv8.2-a+crc+fp16+rcpc+dotprod+crypto"},
        // The variant-0 row comes first but only matches variant 0.
        {"thunderx-t88-pass1.cpuinfo", "cpu", "-mcpu=thunderxt88p1+crc"},
        {"thunderx-t88.cpuinfo", "cpu", "-mcpu=thunderxt88+crc"},
        {"thunderx-t88.cpuinfo", "arch", "-march=armv8-a+crc+crypto"},
        // A known implementer with an unknown part: the base architecture.
        {"unknown-part.cpuinfo", "cpu", "-march=armv8-a+crc"},
        {"unknown-part.cpuinfo", "arch", "-march=armv8-a+crc"},
        {"unknown-part.cpuinfo", "tune", "-march=armv8-a"},
        {"three-parts.cpuinfo", "cpu", none},
        {"two-implementers.cpuinfo", "cpu", none},
        {"x86-64.cpuinfo", "cpu", none},
        {"x86-64.cpuinfo", "arch", none},
        {"no-such-file.cpuinfo", "cpu", none},
        {"neoverse-n1.cpuinfo", "native", none},
        {"neoverse-n1.cpuinfo", "", none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detect_fixture(c.fixture, c.mode), c.expected) << c.fixture << " " << c.mode;
}

TEST(HostCpuDetect, MalformedDescriptions)
{
    const host_cpu_mode cpu = host_cpu_mode::cpu;
    EXPECT_EQ(detect_text("", cpu), none);
    EXPECT_EQ(detect_text("CPU implementer\t: 0x41\nCPU variant\t: 0x0\n", cpu), none) << "no part";
    EXPECT_EQ(detect_text("CPU variant\t: 0x0\nCPU part\t: 0xd03\n", cpu), none) << "no implementer";
    EXPECT_EQ(detect_text(processor("0xff", "0x0", "0xd03"), cpu), none) << "implementer 0xff";
    EXPECT_EQ(detect_text(processor("0x41", "0x0", "0xd03") + processor("0x41", "0x1", "0xd03"), cpu), none)
        << "one part needs exactly one variant";
    EXPECT_EQ(detect_text("CPU implementer\t: 0x41\nCPU part\t: 0xd03\n", cpu), none) << "no variant";
    // An implementer line without a number is skipped until one is known.
    EXPECT_EQ(detect_text("CPU implementer\t: unknown\n" + processor("0x41", "0x0", "0xd03"), cpu),
              "-mcpu=cortex-a53+crc");
    EXPECT_EQ(detect_text(processor("0x41", "0x0", "0xd03") + "CPU implementer\t: unknown\n", cpu), none);
    // A big.LITTLE pair that is not in the table.
    EXPECT_EQ(detect_text(processor("0x41", "0x0", "0xd03") + processor("0x41", "0x0", "0xd4f"), cpu), none);
    EXPECT_EQ(detect_text(processor("0x41", "0x0", "0xd03") + processor("0x41", "0x0", "0xd4f"), host_cpu_mode::arch),
              "-march=armv8-a+crc");
}

TEST(HostCpuDetect, NumbersAndFeatures)
{
    const host_cpu_mode cpu = host_cpu_mode::cpu;
    // Numbers in base 16, with or without "0x" and blanks.
    EXPECT_EQ(detect_text(processor("41", "0", "d03"), cpu), "-mcpu=cortex-a53+crc");
    EXPECT_EQ(detect_text(processor("  0X41", "0x0", "0xD03"), cpu), "-mcpu=cortex-a53+crc");
    EXPECT_EQ(detect_text(processor("0x41", "0x0", "0x00000000000000000000000000000d03"), cpu), "-mcpu=cortex-a53+crc");
    EXPECT_EQ(detect_text(processor("0x41", "0x0", "0xfffffffffffffffffffffffffff"), cpu), "-march=armv8-a+crc");
    // Only the first Features line counts.
    EXPECT_EQ(detect_text(processor("0x41", "0x0", "0xd03") + processor("0x41", "0x0", "0xd03", "fp asimd"), cpu),
              "-mcpu=cortex-a53+crc");
    // Without features, every detectable default is taken away.
    EXPECT_EQ(detect_text("CPU implementer: 0x41\nCPU variant: 0\nCPU part: 0xd03\n", cpu),
              "-mcpu=cortex-a53+nofp+nocrc");
    // A feature needs all its words; without pmull the kernel does not report
    // "crypto", but aes and sha2 stay, so the suffix must not remove it.
    EXPECT_EQ(detect_text(processor("0x43", "0x1", "0xa1", "fp asimd crc32 aes sha1 sha2"), cpu),
              "-mcpu=thunderxt88+crc");
    EXPECT_EQ(detect_text(processor("0x43", "0x1", "0xa1", "fp asimd crc32 aes pmull"), cpu),
              "-mcpu=thunderxt88+crc+nosha2");
    EXPECT_EQ(detect_text(processor("0x43", "0x1", "0xa1", "fp asimd crc32"), cpu),
              "-mcpu=thunderxt88+crc+noaes+nosha2");
    // A long Features line, and a last line without a newline.
    std::string padding(5000, ' ');
    EXPECT_EQ(detect_text("Features\t:" + padding + "fp asimd crc32 atomics" + padding +
                              "\nCPU implementer: 0x41\nCPU variant: 0\nCPU part: 0xd03",
                          cpu),
              "-mcpu=cortex-a53+crc+lse");
}

TEST(HostCpuDetect, FieldsAndWords)
{
    const char* line = "CPU implementer\t: 0x41\n";
    EXPECT_EQ(find_cpuinfo_field(line, "implementer"), line + 16);
    EXPECT_EQ(find_cpuinfo_field(line, "part"), nullptr);
    EXPECT_EQ(find_cpuinfo_field("CPU part 0xd03\n", "part"), nullptr);

    std::vector<std::string_view> words = split_cpuinfo_words("  fp asimd\n\n aes  sha2");
    EXPECT_EQ(words, (std::vector<std::string_view>{"fp", "asimd", "aes", "sha2"}));
    EXPECT_TRUE(split_cpuinfo_words(" \n ").empty());
}

TEST(HostCpuDetectDeath, NoArgumentIsAnInternalError)
{
    diagnostic_engine_init(global_diagnostic_engine, 0);
    EXPECT_EXIT(host_detect_local_cpu(0, nullptr), ::testing::ExitedWithCode(4), "internal compiler error");
}

}  // namespace
