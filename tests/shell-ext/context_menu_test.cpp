// The context menu as Explorer asks for it: which items, in which order, with which ids, texts and
// picture, for the selections and registry states that decide them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "drop_data_object.h"
#include "library_icon.h"
#include "menu_session.h"
#include "registry_seed.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace kivshell::test {
namespace {

// Checks a context-menu handler through its COM calls. Most tests load the library, open a
// MenuSession on it, hand it a selection, query a popup menu and compare the items read back. An
// item's id is the first id the caller gave plus one of these fixed offsets, so the numbers stay
// the same whichever items are shown. The selection, the registry and the icon resources in the
// library file are the inputs that vary, so they must be in place before the query that depends on
// them.
constexpr UINT kOpen = 0, kExtractHere = 1, kExtractToFolder = 2, kQuickKiv = 3, kQuickZip = 4, kCompress = 5;

// The item texts as a user reads them, written out here on their own.
std::wstring expectedText(UINT offset, const std::wstring& stem) {
    // The stem goes in exactly as the item shows it, with an ampersand already doubled. The Korean
    // particle differs after .kiv and .zip, so the two quick items cannot share one pattern.
    switch (offset) {
        case kOpen:
            return L"키브렌으로 열기(&O)";
        case kExtractHere:
            return L"여기에 풀기(&X)";
        case kExtractToFolder:
            return L"\"" + stem + L"\\\"에 풀기(&E)";
        case kQuickKiv:
            return L"\"" + stem + L".kiv\"로 압축하기(&B)";
        case kQuickZip:
            return L"\"" + stem + L".zip\"으로 압축하기(&Q)";
        default:
            return L"키브렌으로 압축하기(&L)...";
    }
}

class ContextMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // One byte of content is enough: these files count as archives by name alone. They do have
        // to exist, since missing.zip, which is not created here, is expected to get the items of
        // a plain file.
        for (const wchar_t* file : {L"photos.zip", L"a.zip", L"b.7z", L"c.zip", L"x.TAR.GZ", L".zip",
                                    L"notes.txt", L"my.data\\readme", L"data.001"}) {
            kiv::test::writeFile(at(file), std::string("x"));
        }
        for (const wchar_t* folder : {L"photos", L"my.photos", L"Tom&Jerry", L"archive.zip"}) {
            std::filesystem::create_directories(at(folder));
        }
        // With this key present the handler offers nothing, so a copy of the program registered on
        // the machine would fail most tests for an unrelated reason. The assertion stops the test
        // before its body runs.
        ASSERT_FALSE(keyExists(HKEY_CLASSES_ROOT, L"*\\shell\\Kivrel.Compress"));
    }

    std::wstring at(const std::wstring& name) const { return (temp_.path() / name).wstring(); }

    kiv::test::TempDir temp_;
    // As a fixture member the library outlives the sessions that the test bodies create as locals.
    ShellLibrary library_{builtLibrary()};
};

struct SelectionCase {
    const char* what;
    std::vector<std::wstring> names;                             // below the test folder, or absolute
    std::vector<std::pair<std::wstring, std::wstring>> progIds;  // extension -> default value
    // Compared as a whole list, so a missing, extra or swapped item fails the case.
    std::vector<UINT> offsets;
    std::wstring stem;  // as the items show it
};

TEST_F(ContextMenuTest, ItemsFollowTheSelection) {
    const std::wstring ours = L"Kivrel.zip";
    const std::wstring other = L"OtherArchiver.zip";
    // The rows pin down three outcomes. If each path is an existing archive file and at least one
    // extension is not registered to a Kivrel. ProgID, the open and extract items appear with
    // compress. If all of them are registered that way, only compress is left. Any other selection
    // gets the quick items and compress, even when its archive is ours. The stem comes from the
    // first path with one extension removed: x.TAR.GZ gives x.TAR and data.001 gives data, but
    // .zip stays whole because nothing would remain. The prefix match is case-sensitive, so
    // kivrel.zip counts as another program.
    const SelectionCase cases[] = {
        {"a zip of ours", {L"photos.zip"}, {{L".zip", ours}}, {kCompress}, L"photos"},
        {"a zip of another program",
         {L"photos.zip"},
         {{L".zip", other}},
         {kOpen, kExtractHere, kExtractToFolder, kCompress},
         L"photos"},
        {"a zip of no program",
         {L"photos.zip"},
         {},
         {kOpen, kExtractHere, kExtractToFolder, kCompress},
         L"photos"},
        {"a value too long for a ProgID",
         {L"photos.zip"},
         {{L".zip", L"Kivrel." + std::wstring(200, L'z')}},
         {kOpen, kExtractHere, kExtractToFolder, kCompress},
         L"photos"},
        {"a value that only begins like ours",
         {L"photos.zip"},
         {{L".zip", L"kivrel.zip"}},
         {kOpen, kExtractHere, kExtractToFolder, kCompress},
         L"photos"},
        {"ours first, then another's",
         {L"a.zip", L"b.7z"},
         {{L".zip", ours}, {L".7z", L"Other.7z"}},
         {kOpen, kExtractHere, kExtractToFolder, kCompress},
         L"a"},
        {"another's first, then ours",
         {L"b.7z", L"a.zip"},
         {{L".zip", ours}, {L".7z", L"Other.7z"}},
         {kOpen, kExtractHere, kExtractToFolder, kCompress},
         L"b"},
        {"all ours",
         {L"a.zip", L"c.zip", L"b.7z"},
         {{L".zip", ours}, {L".7z", L"Kivrel.7z"}},
         {kCompress},
         L"a"},
        {"a folder", {L"photos"}, {}, {kQuickKiv, kQuickZip, kCompress}, L"photos"},
        {"a folder with a dot", {L"my.photos"}, {}, {kQuickKiv, kQuickZip, kCompress}, L"my"},
        {"a folder named like an archive",
         {L"archive.zip"},
         {},
         {kQuickKiv, kQuickZip, kCompress},
         L"archive"},
        {"an upper-case double extension",
         {L"x.TAR.GZ"},
         {},
         {kOpen, kExtractHere, kExtractToFolder, kCompress},
         L"x.TAR"},
        {"a file named .zip", {L".zip"}, {}, {kOpen, kExtractHere, kExtractToFolder, kCompress}, L".zip"},
        {"the first volume", {L"data.001"}, {}, {kOpen, kExtractHere, kExtractToFolder, kCompress}, L"data"},
        {"a drive root", {L"C:\\"}, {}, {kQuickKiv, kQuickZip, kCompress}, L""},
        {"a dot only in the folder", {L"my.data\\readme"}, {}, {kQuickKiv, kQuickZip, kCompress}, L"readme"},
        {"a missing archive", {L"missing.zip"}, {}, {kQuickKiv, kQuickZip, kCompress}, L"missing"},
        {"an archive and a folder", {L"a.zip", L"photos"}, {}, {kQuickKiv, kQuickZip, kCompress}, L"a"},
        {"an archive and a text",
         {L"a.zip", L"notes.txt"},
         {{L".zip", ours}},
         {kQuickKiv, kQuickZip, kCompress},
         L"a"},
        {"a name with an ampersand", {L"Tom&Jerry"}, {}, {kQuickKiv, kQuickZip, kCompress}, L"Tom&&Jerry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the session, so the keys are still held when the session is destroyed,
        // and each pass starts with a list of its own.
        std::vector<std::unique_ptr<ScopedKey>> seeds;
        for (const auto& [extension, progId] : c.progIds) {
            seeds.push_back(std::make_unique<ScopedKey>(HKEY_CLASSES_ROOT, extension, progId));
        }
        std::vector<std::wstring> paths;
        for (const auto& name : c.names) {
            paths.push_back(name.find(L':') != std::wstring::npos ? name : at(name));
        }
        MenuSession session(library_);
        ASSERT_EQ(session.initialize(paths), S_OK);
        // The success code is the highest offset in use plus one, not the number of items.
        // Compress is in each of these menus at offset 5, so even a menu with that single item
        // returns 6.
        EXPECT_EQ(session.query(), MAKE_HRESULT(SEVERITY_SUCCESS, 0, 6));
        const auto items = session.items();
        EXPECT_EQ(offsetsOf(items), c.offsets);
        for (const auto& item : items) {
            EXPECT_EQ(item.text, expectedText(item.id - kFirstId, c.stem));
            // MFT_STRING is zero, so equality also rules out separator and owner-draw flags.
            EXPECT_EQ(item.type, static_cast<UINT>(MFT_STRING));
            EXPECT_EQ(item.state, 0u) << "a plain enabled item";
            EXPECT_NE(item.bitmap, nullptr) << "the library's icon beside every item";
        }
    }
}

TEST_F(ContextMenuTest, ItemsStandWhereTheShellAsks) {
    MenuSession session(library_);
    session.popup().append(1, L"before");
    session.popup().append(2, L"after");
    ASSERT_EQ(session.initialize({at(L"photos")}), S_OK);
    // The arguments after the flags are the first id, the last id and the insert position.
    // Position 1 lies between the two items already there. A folder uses offsets 3 to 5, which
    // become ids 43 to 45; 40 to 42 stay unused and nothing moves down to fill them.
    EXPECT_EQ(session.query(CMF_NORMAL, 40, 60, 1), 6);
    const auto items = session.items();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].text, L"before");
    EXPECT_EQ(items[1].id, 43u);
    EXPECT_EQ(items[2].id, 44u);
    EXPECT_EQ(items[3].id, 45u);
    EXPECT_EQ(items[4].text, L"after");
}

TEST_F(ContextMenuTest, NothingWhileTheProgramsVerbsAreRegistered) {
    const ScopedKey verb(HKEY_CLASSES_ROOT, L"*\\shell\\Kivrel.Compress");
    // One selection for each kind of menu: archive, folder and mixed. A code of zero tells the
    // shell that no ids were taken.
    for (const auto& selection : std::vector<std::vector<std::wstring>>{
             {at(L"photos.zip")}, {at(L"photos")}, {at(L"a.zip"), at(L"notes.txt")}}) {
        MenuSession session(library_);
        ASSERT_EQ(session.initialize(selection), S_OK);
        EXPECT_EQ(session.query(), MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0));
        EXPECT_TRUE(session.items().empty());
    }
}

TEST_F(ContextMenuTest, DefaultOnlyRequestsGetNothing) {
    MenuSession session(library_);
    ASSERT_EQ(session.initialize({at(L"photos.zip")}), S_OK);
    EXPECT_EQ(session.query(CMF_DEFAULTONLY), 0);
    // The flag has to be tested as a bit, since it can arrive together with others. CMF_EXPLORE
    // alone brings the full menu below, and from the same session, so the refused queries did no
    // lasting harm.
    EXPECT_EQ(session.query(CMF_DEFAULTONLY | CMF_EXPLORE), 0);
    EXPECT_TRUE(session.items().empty());
    EXPECT_EQ(session.query(CMF_EXPLORE), 6);
    EXPECT_EQ(session.items().size(), 4u);
}

// Ids beyond idCmdLast belong to the shell's other handlers.
TEST_F(ContextMenuTest, TooSmallARangeGetsNothing) {
    // The range must have room for offset 5, although a folder shows only three items. 100..105
    // just fits; with 100..104 compress would need 105, and then no item is added rather than two.
    // For 0xFFFFFFFE the sum first + 5 wraps round to 3, which looks smaller than the last id, so
    // a check written as that sum would wrongly pass. A first id of 0 is valid.
    const struct {
        UINT first;
        UINT last;
        std::size_t items;
    } cases[] = {{100, 105, 3}, {100, 104, 0}, {100, 100, 0}, {100, 99, 0}, {0xFFFFFFFE, 0xFFFFFFFF, 0},
                 {0, 5, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
        MenuSession session(library_);
        ASSERT_EQ(session.initialize({at(L"photos")}), S_OK);
        const HRESULT hr = session.query(CMF_NORMAL, c.first, c.last);
        EXPECT_EQ(hr, c.items == 0 ? 0 : 6);
        EXPECT_EQ(session.items().size(), c.items);
    }
}

// All calls go to one session, so the last one also shows that earlier failures do not block a
// later success. A refused format comes back as E_FAIL, not as the data object's own
// DV_E_FORMATETC.
TEST_F(ContextMenuTest, Initialize) {
    MenuSession session(library_);
    EXPECT_EQ(session.initInterface()->Initialize(nullptr, nullptr, nullptr), E_INVALIDARG);

    const auto refusing = DropDataObject::make({at(L"photos")}, true);
    EXPECT_EQ(session.initInterface()->Initialize(nullptr, refusing.get(), nullptr), E_FAIL);

    const auto empty = DropDataObject::make({});
    EXPECT_EQ(session.initInterface()->Initialize(nullptr, empty.get(), nullptr), E_FAIL);

    // What the handler asks the data object for.
    const auto data = DropDataObject::make({at(L"photos")});
    ASSERT_EQ(session.initInterface()->Initialize(nullptr, data.get(), nullptr), S_OK);
    // A reference into the data object, valid only while data holds it.
    const FORMATETC& asked = static_cast<DropDataObject*>(data.get())->askedFormat();
    EXPECT_EQ(asked.cfFormat, CF_HDROP);
    EXPECT_EQ(asked.ptd, nullptr);
    EXPECT_EQ(asked.dwAspect, static_cast<DWORD>(DVASPECT_CONTENT));
    EXPECT_EQ(asked.lindex, -1);
    EXPECT_EQ(asked.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
}

TEST_F(ContextMenuTest, WithoutASelectionNothingIsOffered) {
    MenuSession session(library_);
    EXPECT_EQ(session.query(), 0);
    EXPECT_TRUE(session.items().empty());
    EXPECT_EQ(session.invoke(kCompress), E_FAIL);

    // A failed Initialize leaves no selection either.
    const auto refusing = DropDataObject::make({at(L"photos")}, true);
    ASSERT_EQ(session.initInterface()->Initialize(nullptr, refusing.get(), nullptr), E_FAIL);
    EXPECT_EQ(session.query(), 0);
    EXPECT_TRUE(session.items().empty());
}

TEST_F(ContextMenuTest, ASecondInitializeReplacesTheSelection) {
    MenuSession session(library_);
    ASSERT_EQ(session.initialize({at(L"photos")}), S_OK);
    // Had the paths been added to the first selection, the folder would still be part of it, and
    // the quick items would appear with the stem photos.
    ASSERT_EQ(session.initialize({at(L"a.zip")}), S_OK);
    EXPECT_EQ(session.query(), 6);
    EXPECT_EQ(offsetsOf(session.items()),
              (std::vector<UINT>{kOpen, kExtractHere, kExtractToFolder, kCompress}));
    EXPECT_EQ(session.items()[2].text, expectedText(kExtractToFolder, L"a"));
}

TEST_F(ContextMenuTest, PathsLongerThanTheClassicLimit) {
    std::wstring folder = at(L"");
    // Each pass adds 41 characters, so a base of 60 reaches 306 after six passes. The parts stay
    // at 40 characters because a single name has a limit of its own, near 255.
    while (folder.size() < 300) {
        folder += L"\\" + std::wstring(40, L'd');
    }
    const std::wstring archive = folder + L"\\long-name.zip";
    ASSERT_GE(archive.size(), 300u);
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    kiv::test::writeFile(std::filesystem::path(archive), std::string("x"));

    MenuSession session(library_);
    // The long path comes first because it supplies the stem. The second path shows that reading
    // goes on correctly after it.
    ASSERT_EQ(session.initialize({archive, at(L"b.7z")}), S_OK);
    EXPECT_EQ(session.query(), 6);
    const auto items = session.items();
    EXPECT_EQ(offsetsOf(items), (std::vector<UINT>{kOpen, kExtractHere, kExtractToFolder, kCompress}))
        << "the long path was read whole and found to be an archive";
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[2].text, expectedText(kExtractToFolder, L"long-name"));
}

// The library carries the application icon: five PNG images, 16 to 256 pixels.
TEST(ContextMenuPicture, TheLibraryHoldsTheApplicationIcon) {
    const ShellLibrary library(builtLibrary());
    const auto images = iconGroupImages(library.module());
    std::vector<int> sizes;
    for (const auto& image : images) {
        sizes.push_back(image.size);
        EXPECT_TRUE(image.png) << image.size;
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 256}));

    // Its small image drawn into the items' picture: transparent corners around an opaque body.
    MenuSession session(library);
    const kiv::test::TempDir temp;
    ASSERT_EQ(session.initialize({temp.path().wstring()}), S_OK);
    // There is no fixture here to check for registered verbs, so this assertion also guards the
    // at(0) below against an empty menu.
    ASSERT_EQ(session.query(), 6);
    const HBITMAP bitmap = session.items().at(0).bitmap;
    DIBSECTION section = {};
    // GetObject fills the whole DIBSECTION only for a bitmap created as a DIB section; for others
    // it returns the smaller size of BITMAP.
    ASSERT_EQ(GetObjectW(bitmap, sizeof(section), &section), static_cast<int>(sizeof(section)));
    const int size = GetSystemMetrics(SM_CXSMICON);
    ASSERT_EQ(section.dsBmih.biWidth, size);
    ASSERT_NE(section.dsBm.bmBits, nullptr);
    const auto* pixels = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
    EXPECT_EQ(pixels[0] >> 24, 0u) << "top-left corner";
    // Alpha is the top byte of each pixel. At size 16 the index is 128 + 8 = 136, which is row 8,
    // column 8.
    EXPECT_EQ(pixels[size * size / 2 + size / 2] >> 24, 0xFFu) << "centre";
}

// A library copy without an icon still offers its items, without a picture.
TEST(ContextMenuPicture, WithoutAnIconTheItemsHaveNoPicture) {
    // Declared before the library, so the folder is removed only after the library has been
    // unloaded; Windows does not delete a loaded DLL.
    const kiv::test::TempDir temp;
    const auto copy = copyLibrary(temp / L"no-icon");
    // The resources are changed while the copy is still an ordinary file, before it is loaded.
    removeResources(copy);
    const ShellLibrary library(copy);
    MenuSession session(library);
    ASSERT_EQ(session.initialize({temp.path().wstring()}), S_OK);
    ASSERT_EQ(session.query(), 6);
    const auto items = session.items();
    ASSERT_EQ(items.size(), 3u);
    for (const auto& item : items) {
        EXPECT_EQ(item.bitmap, nullptr);
        EXPECT_EQ(item.type, static_cast<UINT>(MFT_STRING));
    }
}

// The picture: the library's icon group 1 at the small-icon size in a 32-bit top-down DIB section.
TEST(ContextMenuPicture, ItemsCarryTheIconDrawnIntoABitmap) {
    const kiv::test::TempDir temp;
    const auto copy = copyLibrary(temp / L"with-icon");
    addTestIconGroup(copy);
    kiv::test::writeFile(temp / L"a.zip", std::string("x"));
    const ShellLibrary library(copy);
    MenuSession session(library);
    ASSERT_EQ(session.initialize({(temp / L"a.zip").wstring()}), S_OK);
    ASSERT_EQ(session.query(), 6);
    const auto items = session.items();
    ASSERT_EQ(items.size(), 4u);
    const HBITMAP bitmap = items[0].bitmap;
    ASSERT_NE(bitmap, nullptr);
    for (const auto& item : items) {
        EXPECT_EQ(item.bitmap, bitmap) << "one picture for every item";
    }

    DIBSECTION section = {};
    ASSERT_EQ(GetObjectW(bitmap, sizeof(section), &section), static_cast<int>(sizeof(section)));
    const int size = GetSystemMetrics(SM_CXSMICON);
    EXPECT_EQ(section.dsBmih.biWidth, size);
    // Wine reports the height without its sign; the pixels below show the rows run top-down.
    EXPECT_EQ(std::abs(section.dsBmih.biHeight), size);
    EXPECT_EQ(section.dsBmih.biBitCount, 32);
    EXPECT_EQ(section.dsBmih.biCompression, static_cast<DWORD>(BI_RGB));
    ASSERT_NE(section.dsBm.bmBits, nullptr);
    const auto* pixels = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
    // The mask drops alpha so that only the colour is compared. In a bottom-up bitmap index 0
    // would be the bottom-left pixel, which has the body colour.
    EXPECT_EQ(pixels[0] & 0xFFFFFF, kIconCornerColour) << "the first row is the top one";
    EXPECT_EQ(pixels[size * size - 1] & 0xFFFFFF, kIconBodyColour) << "bottom-right pixel";
    // At size 16 this is index 240, the start of row 15, and the check above reads index 255, its
    // end.
    EXPECT_EQ(pixels[(size - 1) * size] & 0xFFFFFF, kIconBodyColour) << "bottom-left pixel";

    // Built once per object: the next menu reuses it.
    PopupMenu second;
    // Calls the same handler object directly with a second popup; an equal handle means that no
    // new bitmap was made.
    ASSERT_EQ(session.menuInterface()->QueryContextMenu(second.get(), 0, kFirstId, kLastId, CMF_NORMAL), 6);
    EXPECT_EQ(readMenu(second.get())[0].bitmap, bitmap);
}

}  // namespace
}  // namespace kivshell::test
