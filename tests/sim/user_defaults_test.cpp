/*
 * Checks how settings are kept in one property list file, read and rewritten by a DefaultsDomain,
 * with a SimUserDefaults on top that adds typed reads and registered values held in memory. Most
 * tests write through `defaults` and then look through `domain`, through a second SimUserDefaults
 * that plays a new process, or at the bytes on disk. Damage goes the other way: a test plants a
 * bad file, folder or link directly and checks what reads return, what stays on disk and what is
 * logged. The fixture does not make the Preferences folder, so a test that plants a file must
 * create it first. The last test runs a whole Machine twice over one folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "plist_samples.h"
#include "sim/defaults/defaults_domain.h"
#include "sim/defaults/plist_codec.h"
#include "sim/defaults/sim_user_defaults.h"
#include "sim/machine.h"
#include "sim/process/scratch_folder.h"
#include "sim/runloop/mock_run_loop.h"
#include "sim_test_desktop.h"

namespace tuckly::sim {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that comparisons hold byte for byte, NUL bytes included. A file that cannot
// be opened gives an empty string and no error.
std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Overwrites the file in place, unlike a save by the domain. The folder must exist already:
// otherwise nothing is written and nothing is reported.
void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> folderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The order of a directory listing is unspecified, so the names are sorted to compare with a
    // fixed list. Names that begin with a dot are listed too, which lets leftover temporary files
    // show up.
    std::sort(names.begin(), names.end());
    return names;
}

class UserDefaultsTest : public ::testing::Test {
  protected:
    // The domain gets two paths: the real file it works on, and the simulated Mac's path, which is
    // the one its log lines may name.
    UserDefaultsTest()
        : file(folder.path() / "Preferences" / "com.quillmoor.tuckly.plist"),
          domain(file, "/Users/ann/Library/Preferences/com.quillmoor.tuckly.plist",
                 [this](const std::string& line) { logged.push_back(line); }),
          defaults(domain) {}

    // The order of these members matters, since they are built from top to bottom: `file` is made
    // from `folder`, the domain's callback fills `logged`, and `defaults` refers to `domain`. They
    // are destroyed in reverse, so the folder goes last.
    ScratchFolder folder;
    fs::path file;
    std::vector<std::string> logged;
    DefaultsDomain domain;
    SimUserDefaults defaults;
};

TEST_F(UserDefaultsTest, TypedReadsConvertAsThePlatformDoes) {
    struct Case {
        const char* name;
        PropertyValue stored;
        std::int64_t integer;
        bool boolean;
    };
    // The two reads convert separately: 0.4 is 0 as an integer yet true as a boolean, and "YES" is
    // 0 yet true. A string counts as a number only if all of it is one, spaces aside, so "12abc"
    // gives 0 and not 12. A real beyond the range stops at the largest integer.
    const std::vector<Case> cases = {
        {"integer", PropertyValue(42), 42, true},
        {"zero", PropertyValue(0), 0, false},
        {"negative", PropertyValue(-7), -7, true},
        {"real truncated toward zero", PropertyValue(-2.9), -2, true},
        {"small real", PropertyValue(0.4), 0, true},
        {"huge real", PropertyValue(1e300), std::numeric_limits<std::int64_t>::max(), true},
        {"bool true", PropertyValue(true), 1, true},
        {"bool false", PropertyValue(false), 0, false},
        {"numeric string", PropertyValue(" 12 "), 12, true},
        {"decimal string", PropertyValue("3.75"), 3, true},
        {"zero string", PropertyValue("0"), 0, false},
        {"YES", PropertyValue("YES"), 0, true},
        {"true any case", PropertyValue("True"), 0, true},
        {"NO", PropertyValue("NO"), 0, false},
        {"word", PropertyValue("twelve"), 0, false},
        {"mixed", PropertyValue("12abc"), 0, false},
        {"empty string", PropertyValue(""), 0, false},
        {"array", PropertyValue(PropertyArray{PropertyValue(1)}), 0, false},
        {"dictionary", PropertyValue(PropertyDictionary{{"a", PropertyValue(1)}}), 0, false},
    };
    for (const auto& c : cases) {
        defaults.setObject(c.stored, "key");
        EXPECT_EQ(defaults.integerForKey("key"), c.integer) << c.name;
        EXPECT_EQ(defaults.boolForKey("key"), c.boolean) << c.name;
    }
    // An absent key reads like a stored zero or false; objectForKey is what tells them apart.
    EXPECT_EQ(defaults.integerForKey("absent"), 0);
    EXPECT_FALSE(defaults.boolForKey("absent"));
}

TEST_F(UserDefaultsTest, DictionaryAndStringArrayReadsAcceptOnlyTheirShape) {
    const PropertyDictionary modes{{"com.a", PropertyValue("always")}};
    defaults.setObject(PropertyValue(modes), "dict");
    defaults.setObject(PropertyValue("text"), "string");
    defaults.setObject(PropertyValue(PropertyArray{PropertyValue("a"), PropertyValue("b")}),
                       "strings");
    defaults.setObject(PropertyValue(PropertyArray{PropertyValue("a"), PropertyValue(2)}), "mixed");
    defaults.setObject(PropertyValue(PropertyArray{}), "empty");

    EXPECT_EQ(defaults.dictionaryForKey("dict"), modes);
    EXPECT_FALSE(defaults.dictionaryForKey("string"));
    EXPECT_FALSE(defaults.dictionaryForKey("strings"));
    EXPECT_FALSE(defaults.dictionaryForKey("absent"));

    EXPECT_EQ(defaults.stringArrayForKey("strings"), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(defaults.stringArrayForKey("mixed")) << "one non-string spoils the array";
    // An empty array is a valid string array and comes back as an empty vector, which differs from
    // the no-value result for an absent key or a wrong type.
    EXPECT_EQ(defaults.stringArrayForKey("empty"), std::vector<std::string>{});
    EXPECT_FALSE(defaults.stringArrayForKey("string"));
    EXPECT_FALSE(defaults.stringArrayForKey("dict"));
}

TEST_F(UserDefaultsTest, RegisteredDefaultsAnswerReadsButAreNeverWritten) {
    defaults.registerDefaults(
        {{"autoHideSeconds", PropertyValue(10)}, {"hideOnLaunch", PropertyValue(true)}});
    EXPECT_EQ(defaults.integerForKey("autoHideSeconds"), 10);
    EXPECT_TRUE(defaults.boolForKey("hideOnLaunch"));
    EXPECT_FALSE(fs::exists(file));

    defaults.setBool(true, "didShowWelcome");
    // The save wrote the one value that was set. Had the registered values been merged in, they
    // would be stored for good and a later change of the defaults would not show.
    EXPECT_EQ(domain.read(), (PropertyDictionary{{"didShowWelcome", PropertyValue(true)}}));

    // A stored value wins; removing it lets the registered one show through again.
    defaults.setInteger(0, "autoHideSeconds");
    // A stored 0 is a value and not an absence, so it hides the registered 10.
    EXPECT_EQ(defaults.integerForKey("autoHideSeconds"), 0);
    defaults.removeObject("autoHideSeconds");
    EXPECT_EQ(defaults.integerForKey("autoHideSeconds"), 10);

    // A new process has no registrations: they lived only as long as the old one.
    SimUserDefaults nextRun(domain);
    EXPECT_EQ(nextRun.integerForKey("autoHideSeconds"), 0);
    EXPECT_FALSE(nextRun.boolForKey("hideOnLaunch"));
    EXPECT_TRUE(nextRun.boolForKey("didShowWelcome"));
}

TEST_F(UserDefaultsTest, ValuesRoundTripThroughTheXmlFile) {
    const PropertyDictionary nested{
        {"itemModes",
         PropertyValue(PropertyDictionary{{"com.a", PropertyValue("always")},
                                          {"system-item:wifi", PropertyValue("toggled")}})},
        {"deep", PropertyValue(PropertyArray{
                     PropertyValue(PropertyDictionary{{"x", PropertyValue(-1)}}),
                     PropertyValue(PropertyArray{PropertyValue("<&>\"'"), PropertyValue(2.5)})})},
    };
    // The values sit at the edges of what the file can hold. 1 << 63 is one more than the largest
    // signed integer and needs the unsigned form; -0.125 and 2.5 are exact in binary, so equality
    // is a fair test; the text "<&>\"'" has to be escaped in XML.
    const std::vector<std::pair<std::string, PropertyValue>> values = {
        {"negative", PropertyValue(-120)},
        {"smallest", PropertyValue(std::numeric_limits<std::int64_t>::min())},
        {"largest", PropertyValue(std::numeric_limits<std::int64_t>::max())},
        {"unsigned", PropertyValue(std::uint64_t{1} << 63)},
        {"widest", PropertyValue(std::numeric_limits<std::uint64_t>::max())},
        {"real", PropertyValue(-0.125)},
        {"flag", PropertyValue(false)},
        {"text", PropertyValue("Ünïcødé · ⌥ ‘quotes’")},
        {"data", PropertyValue(PropertyData{{0, 1, 2, 255}})},
        {"date", PropertyValue(PropertyDate{700000000})},  // XML keeps whole seconds
        {"nested", PropertyValue(nested)},
    };
    // Each call is a save of its own, so the early values must also survive the rewrites made for
    // the later ones.
    for (const auto& [key, value] : values)
        defaults.setObject(value, key);

    SimUserDefaults reader(domain);  // reads the file afresh
    for (const auto& [key, value] : values)
        EXPECT_EQ(reader.objectForKey(key), value) << key;

    const std::string xml = fileText(file);
    // rfind with position 0 looks at the start alone, so this asks whether the text begins with
    // the header.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist", 0), 0u);
    EXPECT_NE(xml.find("<integer>-120</integer>"), std::string::npos);
    // 18446744073709551615 is 2^64 - 1; written as a signed number it would come out as -1.
    EXPECT_NE(xml.find("<integer>18446744073709551615</integer>"), std::string::npos) << xml;
}

TEST_F(UserDefaultsTest, WritesReplaceTheFileWhole) {
    defaults.setInteger(120, "NSStatusItem Preferred Position Tuckly.toggle");
    defaults.setBool(true, "toggleMovedRight");
    // A second name in the listing would be a temporary file that was not moved into place.
    EXPECT_EQ(folderEntries(file.parent_path()),
              std::vector<std::string>{"com.quillmoor.tuckly.plist"})
        << "no temporary file is left behind";
    EXPECT_EQ(
        parsePropertyList(fileText(file)),
        (PropertyDictionary{{"NSStatusItem Preferred Position Tuckly.toggle", PropertyValue(120)},
                            {"toggleMovedRight", PropertyValue(true)}}));
}

TEST_F(UserDefaultsTest, AFailedWriteIsLoggedAndChangesNothing) {
    // Creates just the folder above Preferences, so that the next line can put a plain file where
    // Preferences should be.
    fs::create_directories(file.parent_path().parent_path());
    writeFile(file.parent_path(), "not a folder");  // the Preferences folder cannot be made
    defaults.setBool(true, "didShowWelcome");
    // The value must not live on in memory after a failed save: the read shows what the disk
    // holds, which is nothing.
    EXPECT_FALSE(defaults.boolForKey("didShowWelcome"));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged.front().find("could not be saved"), std::string::npos);
    EXPECT_EQ(logged.front().find(folder.path().string()), std::string::npos)
        << "the simulated Mac's log names no path of the real disk: " << logged.front();
    EXPECT_EQ(fileText(file.parent_path()), "not a folder");
}

TEST_F(UserDefaultsTest, CorruptedFileIsSetAsideLoggedAndReadsAsEmpty) {
    fs::create_directories(file.parent_path());
    const std::string garbage = "<?xml version=\"1.0\"?><plist><dict><key>itemModes";
    writeFile(file, garbage);

    // This read finds the damage and moves the file away. The next one meets no file at all, which
    // is not worth a log line, so exactly one line is expected below.
    EXPECT_FALSE(defaults.objectForKey("itemModes"));
    EXPECT_EQ(defaults.integerForKey("autoHideSeconds"), 0);
    fs::path aside = file;
    // += appends to the file name without a separator, giving
    // "com.quillmoor.tuckly.plist.corrupt-1" beside the original.
    aside += ".corrupt-1";
    EXPECT_EQ(fileText(aside), garbage) << "the damaged file is kept, byte for byte";
    EXPECT_FALSE(fs::exists(file));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged.front().find("/Users/ann/Library/Preferences/com.quillmoor.tuckly.plist"),
              std::string::npos);
    EXPECT_NE(logged.front().find("com.quillmoor.tuckly.plist.corrupt-1"), std::string::npos);

    // The domain starts over; a second damaged file does not overwrite the first one kept.
    defaults.setInteger(5, "autoHideSeconds");
    EXPECT_EQ(defaults.integerForKey("autoHideSeconds"), 5);
    // The name ending in -1 is still taken by the first damaged file, so this one must go to -2.
    writeFile(file, "\x01\x02 not a property list");
    EXPECT_EQ(domain.read(), PropertyDictionary{});
    fs::path second = file;
    second += ".corrupt-2";
    EXPECT_TRUE(fs::exists(second));
    EXPECT_EQ(fileText(aside), garbage);
    EXPECT_EQ(logged.size(), 2u);
}

TEST_F(UserDefaultsTest, AFileWhoseRootIsNotADictionaryCountsAsCorrupted) {
    fs::create_directories(file.parent_path());
    // An empty dictionary is written as "<dict/>", 7 characters, which are swapped for an array.
    // The result is still a well-formed property list, so it is the type of the root that gets it
    // refused. If the writer chose another form, find would return npos and replace would throw.
    writeFile(file, toXmlPropertyList({}).replace(toXmlPropertyList({}).find("<dict/>"), 7,
                                                  "<array><string>a</string></array>"));
    EXPECT_EQ(domain.read(), PropertyDictionary{});
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(UserDefaultsTest, NestingBeyondTheLimitCountsAsCorrupted) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;  // null: the file reads
    };
    // The border lies between 511, which reads, and 512, which does not, in both formats. Doubling
    // references 64 times stays far below the depth limit but would unfold to about 2^64 values
    // from a small file; the count limit, 4194304 or 2^22, is passed by the 22nd doubling. A
    // container that holds itself would have no end, however few levels it declares.
    const Case cases[] = {
        {"XML at the limit", testing::nestedXmlPlist(511), nullptr},
        {"binary at the limit", testing::nestedBinaryPlist(511), nullptr},
        {"XML one level deeper", testing::nestedXmlPlist(512), "nested deeper than 512 levels"},
        {"XML 10,000 deep", testing::nestedXmlPlist(10000), "nested deeper than 512 levels"},
        {"binary 100,000 deep", testing::nestedBinaryPlist(100000),
         "nested deeper than 512 levels"},
        {"binary references doubling 64 times", testing::nestedBinaryPlist(64, 2),
         "more than 4194304 values"},
        {"binary container holding itself", testing::nestedBinaryPlist(3, 1, true),
         "a container that holds itself"},
    };
    fs::create_directories(file.parent_path());
    for (const Case& c : cases) {
        logged.clear();
        // A case that reads leaves its file in place, while a refused one has been moved aside
        // already; remove accepts both, as a missing file is no error to it.
        fs::remove(file);
        writeFile(file, c.bytes);
        const PropertyDictionary read = domain.read();
        if (!c.problem) {
            EXPECT_TRUE(read.contains("a")) << c.name;
            EXPECT_TRUE(logged.empty()) << c.name;
            continue;
        }
        EXPECT_TRUE(read.empty()) << c.name;
        ASSERT_EQ(logged.size(), 1u) << c.name;
        EXPECT_NE(logged[0].find(c.problem), std::string::npos) << logged[0];
        EXPECT_FALSE(fs::exists(file)) << c.name << ": set aside";
    }
}

// libplist hands over a binary file's string bytes as they are and writes back what is not
// UTF-8 as a string it cannot read (also behind a key the app does not see, which the save
// keeps), and it aborts the process on a string or key holding a NUL character: such files are
// set aside as corrupt, and text that is fine survives a save.
TEST_F(UserDefaultsTest, StringsThatAreNotTextCountAsCorrupted) {
    using std::string_literals::operator""s;
    struct Case {
        const char* name;
        // Literals with a NUL inside carry the s suffix, which keeps their full length; a plain
        // literal turned into a string would end at the first NUL.
        std::string bytes;
        const char* problem;  // null: the file reads, and reads the same after a save
    };
    // Objects: "\x51\x61" is the one-character ASCII string "a", "\x62..." a UTF-16 string of
    // two characters.
    const Case cases[] = {
        {"binary: UTF-16 text", testing::binaryPlistOfOneEntry("\x51\x61", "\x62\x00\xE9\x00\x41"s),
         nullptr},
        {"binary: an ASCII string with other bytes",
         testing::binaryPlistOfOneEntry("\x51\x61", "\x54\xD2\x53\x45\x53"), "not text"},
        {"binary: such a string behind a key the dictionary holds twice",
         testing::binaryPlistOfObjects(
             {"\xD2\x01\x01\x02\x03", "\x51\x61", "\x51\x78", "\x54\xD2\x53\x45\x53"}),
         "not text"},
        {"binary: a NUL character in a UTF-16 string",
         testing::binaryPlistOfOneEntry("\x51\x61", "\x62\x00\x41\x00\x00"s),
         "a string with a NUL character"},
        {"binary: a NUL character in a key",
         testing::binaryPlistOfOneEntry("\x62\x00\x61\x00\x00"s, "\x51\x78"),
         "a string with a NUL character"},
        {"XML: a NUL character in a string",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><string>x\0y"s
         "</string></dict></plist>",
         "a NUL character"},
    };
    fs::create_directories(file.parent_path());
    for (const Case& c : cases) {
        logged.clear();
        // Emptying the folder also removes the copy set aside by the case before, so the numbering
        // starts again and every refused file is found at .corrupt-1.
        for (const auto& entry : fs::directory_iterator(file.parent_path()))
            fs::remove(entry.path());
        writeFile(file, c.bytes);
        if (!c.problem) {
            // The UTF-16 units 00E9 and 0041 are "é" and "A", so the two-character string must
            // read as "éA".
            EXPECT_EQ(defaults.objectForKey("a"), PropertyValue("\u00e9A")) << c.name;
            // Changing another key rewrites the whole file, so "a" has to pass through the writer
            // too. The second domain then reads it back from disk.
            defaults.setBool(true, "didShowWelcome");
            const DefaultsDomain another(file, "another", [](const std::string&) {});
            EXPECT_EQ(another.value("a"), PropertyValue("\u00e9A")) << c.name << ": after a save";
            EXPECT_TRUE(logged.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(domain.read(), PropertyDictionary{}) << c.name;
        ASSERT_EQ(logged.size(), 1u) << c.name;
        EXPECT_NE(logged[0].find(c.problem), std::string::npos) << logged[0];
        fs::path aside = file;
        aside += ".corrupt-1";
        EXPECT_EQ(fileText(aside), c.bytes) << c.name << ": set aside intact";
    }
}

TEST_F(UserDefaultsTest, ASaveKeepsEveryValueItWasNotAskedToChange) {
    fs::create_directories(file.parent_path());
    writeFile(file, testing::kFarValuesXml);
    // Both dates are read before the save, so a failure further down points at the writing and not
    // at the reading.
    EXPECT_EQ(defaults.objectForKey("future"), PropertyValue(PropertyDate{testing::kYear2100}));
    EXPECT_EQ(defaults.objectForKey("past"), PropertyValue(PropertyDate{testing::kYear1900}));

    defaults.setBool(true, "didShowWelcome");
    const std::string xml = fileText(file);
    // The two integers lie above the signed range, and 0.10000000000000001 has the 17 significant
    // digits that bring back exactly the same double. The last text shows that the new key was in
    // fact added.
    for (const char* kept :
         {"<date>2100-01-01T00:00:00Z</date>", "<date>1900-01-01T00:00:00Z</date>",
          "<integer>9223372036854775808</integer>", "<integer>18446744073709551615</integer>",
          "<real>0.10000000000000001</real>", "<key>didShowWelcome</key>\n\t<true/>"})
        EXPECT_NE(xml.find(kept), std::string::npos) << kept << " in\n" << xml;

    // A binary file stays binary, so that what only the binary form holds stays too.
    writeFile(file, testing::binaryPlistWithAFarDate());
    defaults.setInteger(3, "autoHideSeconds");
    // A binary property list begins with "bplist00", so finding it at position 0 shows that the
    // save kept the format.
    EXPECT_EQ(fileText(file).rfind("bplist00", 0), 0u);
    SimUserDefaults reader(domain);
    // The extra quarter of a second is what a change to XML would lose, as dates there have whole
    // seconds.
    EXPECT_EQ(reader.objectForKey("future"),
              PropertyValue(PropertyDate{testing::kYear2100 + 0.25}));
    EXPECT_EQ(reader.integerForKey("autoHideSeconds"), 3);
    EXPECT_TRUE(logged.empty());
}

TEST_F(UserDefaultsTest, AFolderInPlaceOfTheFileIsLeftAloneAndReportedToEachProcess) {
    // Makes the path of the settings file itself a folder, with a subfolder and a file in it that
    // must survive.
    fs::create_directories(file / "inside");
    writeFile(file / "inside" / "notes.txt", "mine");
    EXPECT_EQ(domain.read(), PropertyDictionary{});
    defaults.setBool(true, "didShowWelcome");
    EXPECT_FALSE(defaults.boolForKey("didShowWelcome")) << "the write failed";
    EXPECT_FALSE(defaults.objectForKey("anything"));
    SimUserDefaults nextProcess(domain);
    EXPECT_FALSE(nextProcess.objectForKey("anything"));

    EXPECT_EQ(fileText(file / "inside" / "notes.txt"), "mine") << "nothing of it is touched";
    // Counts the lines that contain a text, since the order in which the reports arrive is not
    // fixed here.
    const auto count = [&](const std::string& text) {
        return std::count_if(logged.begin(), logged.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    };
    EXPECT_EQ(count("cannot be used (it is a folder)"), 2) << "once for each process";
    EXPECT_EQ(count("could not be saved: it is a folder"), 1);
    // Two reports of the folder and one failed save make three: further reads by the same process
    // add nothing.
    EXPECT_EQ(logged.size(), 3u);
}

// A link may lead off the simulated disk: its target is neither served as the settings nor
// copied onto the disk, and the next save replaces the link itself.
TEST_F(UserDefaultsTest, ALinkInPlaceOfTheFileIsNotFollowed) {
    // A second scratch folder stands for a place outside the simulated disk.
    ScratchFolder outside;
    const fs::path secret = outside.path() / "secret.plist";
    const std::string secretText = toXmlPropertyList({{"token", PropertyValue("s3cret")}});
    writeFile(secret, secretText);
    fs::create_directories(file.parent_path());
    fs::create_symlink(secret, file);

    EXPECT_EQ(domain.read(), PropertyDictionary{});
    EXPECT_FALSE(defaults.objectForKey("token"));
    // A save that wrote through the link would change the target, and one that merged the old
    // content would bring the token along. The checks below rule out both: the target keeps its
    // text, and the new regular file holds the one key.
    defaults.setBool(true, "didShowWelcome");

    EXPECT_EQ(fileText(secret), secretText) << "what the link points to is untouched";
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(parsePropertyList(fileText(file)),
              (PropertyDictionary{{"didShowWelcome", PropertyValue(true)}}));
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.front().find("it is a link, which is not followed"), std::string::npos)
        << logged.front();
}

// A process killed while saving leaves its temporary file; the next one to open the domain
// removes it, but never one that a save may still be writing.
TEST_F(UserDefaultsTest, TemporaryFilesOfSavesThatNeverEndedAreRemovedWhenOpened) {
    const fs::path folderOfFile = file.parent_path();
    fs::create_directories(folderOfFile);
    // A temporary file is named with a dot, the name of the settings file, another dot and six
    // characters. `stale` and `fresh` both fit and differ in age alone, while `another` is old but
    // belongs to a different file.
    const fs::path stale = folderOfFile / ".com.quillmoor.tuckly.plist.Ab12Cd";
    const fs::path fresh = folderOfFile / ".com.quillmoor.tuckly.plist.Zz98Yy";
    const fs::path another = folderOfFile / ".other.plist.Ab12Cd";
    for (const fs::path& temporary : {stale, fresh, another})
        writeFile(temporary, "half a save");
    // The files were written a moment ago, so two of them are dated back by an hour. `fresh` keeps
    // its time and looks like a save still under way.
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(1));
    fs::last_write_time(another, fs::file_time_type::clock::now() - std::chrono::hours(1));

    // Opening alone does the cleaning, so nothing is read here. The fixture's own domain was
    // opened before these files existed and cannot serve for this.
    const DefaultsDomain reopened(file, "/Users/ann/Library/Preferences/com.quillmoor.tuckly.plist",
                                  [](const std::string&) {});
    EXPECT_EQ(
        folderEntries(folderOfFile),
        (std::vector<std::string>{".com.quillmoor.tuckly.plist.Zz98Yy", ".other.plist.Ab12Cd"}));
}

TEST_F(UserDefaultsTest, ALockedFileIsNeverReplaced) {
    defaults.setInteger(5, "autoHideSeconds");
    // Takes the write permission from the file but not from its folder. Moving a new file over it
    // needs the folder's permission alone and would succeed, so the lock has to be looked for
    // before a save.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    defaults.setInteger(30, "autoHideSeconds");
    // Removing a key is a save too and is refused in the same way, which accounts for the second
    // log line.
    defaults.removeObject("autoHideSeconds");
    EXPECT_EQ(defaults.integerForKey("autoHideSeconds"), 5);
    EXPECT_EQ(parsePropertyList(fileText(file)),
              (PropertyDictionary{{"autoHideSeconds", PropertyValue(5)}}));
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("could not be saved: it is locked (read-only)"), std::string::npos)
        << logged[0];
}

TEST_F(UserDefaultsTest, AFileDeletedFromOutsideReadsAsEmpty) {
    defaults.registerDefaults({{"hideOnLaunch", PropertyValue(true)}});
    defaults.setObject(PropertyValue(PropertyDictionary{{"com.a", PropertyValue("always")}}),
                       "itemModes");
    // Stores false over the registered true, so that the read after the deletion can show which of
    // the two answers.
    defaults.setBool(false, "hideOnLaunch");
    fs::remove(file);  // "defaults delete"

    EXPECT_FALSE(defaults.dictionaryForKey("itemModes"));
    EXPECT_TRUE(defaults.boolForKey("hideOnLaunch")) << "the registration layer is still there";
    EXPECT_TRUE(logged.empty());
    defaults.setInteger(3, "autoHideSeconds");
    // The new file holds just the new key: itemModes is not brought back from anything remembered
    // before the deletion.
    EXPECT_EQ(domain.read(), (PropertyDictionary{{"autoHideSeconds", PropertyValue(3)}}));
}

TEST_F(UserDefaultsTest, AChangeFromOutsideIsSeenAtOnceEvenWithTheSameSizeAndTimes) {
    fs::create_directories(file.parent_path());
    // Both modes used below, "always" and "shown!", have six characters, so the two files are
    // equally long. A cache that trusted size and times would still answer "always".
    const auto withMode = [](const char* mode) {
        return toXmlPropertyList(
            {{"itemModes", PropertyValue(PropertyDictionary{{"com.a", PropertyValue(mode)}})}});
    };
    writeFile(file, withMode("always"));
    EXPECT_EQ(defaults.dictionaryForKey("itemModes")->at("com.a"), PropertyValue("always"));
    // Rewritten in place at once: the same file, the same size, very likely the same times.
    writeFile(file, withMode("shown!"));
    EXPECT_EQ(defaults.dictionaryForKey("itemModes")->at("com.a"), PropertyValue("shown!"));
}

TEST(DesktopDefaults, TheDesktopSeedsTuckysDomainOnlyWhenItHasNoFile) {
    ScratchFolder folder;
    MockRunLoop loop;
    DesktopConfig config = testing::testDesktop();
    // These values are the seed: the Machine writes them to the settings file if there is none
    // yet.
    config.defaults = {{"hideOnLaunch", PropertyValue(false)}};
    {
        Machine machine(loop, config, folder.path());
        EXPECT_EQ(machine.defaultsFile(),
                  folder.path() / "Users/ann/Library/Preferences/com.quillmoor.tuckly.plist");
        EXPECT_EQ(machine.storedDefaults(), config.defaults);
        AppProcess& app = machine.launchApp();
        // Goes through the running app's own settings, so the file now differs from the seed by
        // one key.
        app.platform().userDefaults.setBool(true, "didShowWelcome");
    }
    // The first machine is gone but its folder remains, and the same seed is offered again.
    // Seeding once more would wipe out didShowWelcome, so its presence shows that the existing
    // file was left as it was.
    Machine again(loop, config, folder.path());
    EXPECT_EQ(again.storedDefaults(), (PropertyDictionary{{"didShowWelcome", PropertyValue(true)},
                                                          {"hideOnLaunch", PropertyValue(false)}}));
}

}  // namespace
}  // namespace tuckly::sim
