// The OLE data object and drop source of a drag, driven as a drop target and OLE's drag loop
// drive them: formats, the file group descriptor, the contents of chosen files, and the errors.
#include <ole2.h>
#include <shlobj.h>
#include <windows.h>

#include <QtTest>
#include <cstring>

#include "common/com_ptr.h"
#include "dragout/drag_fixture.h"
#include "dragout/ole_drag.h"
#include "support/files.h"
#include "support/temp_dir.h"

using kivrel::dragout::DragItem;

namespace {

// Asks drag data objects for their formats, descriptor and contents, and turns the answers into
// values that QCOMPARE can check. One dataObject overload goes from a selection through
// buildDragItems; the other takes finished items, so a test can pass in names that buildDragItems
// would drop. The descriptor and readContents helpers play the drop target. A record's position in
// the descriptor is also the index that fetches its contents, so the streaming tests depend on the
// sorted order of the items.
kiv::ComPtr<IDataObject> dataObject(const dragfixture::Archive& archive, const QStringList& selected,
                                    const std::filesystem::path& folder, const QString& password = {}) {
    // createDragData returns a plain pointer that already carries one reference. Storing it
    // through receive() hands that reference to the smart pointer without adding another, which is
    // why later tests can expect Release to return 1.
    kiv::ComPtr<IDataObject> data;
    *data.receive() = kivrel::dragout::createDragData(
        archive.path, password, kivrel::dragout::buildDragItems(archive.entries, selected),
        dragfixture::qpath(folder));
    return data;
}

// The archive none.kiv is never written, so this overload suits tests that need no extracted
// bytes. With hand-made items the row name and the entry name can also differ freely.
kiv::ComPtr<IDataObject> dataObject(std::vector<DragItem> items, const std::filesystem::path& folder) {
    kiv::ComPtr<IDataObject> data;
    *data.receive() = kivrel::dragout::createDragData(dragfixture::qpath(folder / "none.kiv"), {},
                                                      std::move(items), dragfixture::qpath(folder));
    return data;
}

// Registering the same name again gives the same number, so these values match the ones the data
// object registers for itself. Registered formats fit in 16 bits, so the cast loses nothing.
CLIPFORMAT format(const wchar_t* name) {
    return CLIPFORMAT(RegisterClipboardFormatW(name));
}
// The index -1 asks for the data as a whole; the descriptor is one block for all items.
FORMATETC descriptorFormat(DWORD tymed = TYMED_HGLOBAL) {
    return {format(CFSTR_FILEDESCRIPTORW), nullptr, DVASPECT_CONTENT, -1, tymed};
}
// Here the index picks one item by its position in the descriptor, except -1, which stands for the
// format in general when formats are listed.
FORMATETC contentsFormat(LONG index, DWORD tymed = TYMED_ISTREAM) {
    return {format(CFSTR_FILECONTENTS), nullptr, DVASPECT_CONTENT, index, tymed};
}

// One descriptor entry reduced to the fields the tests compare, with the two halves of the size
// joined.
struct Record {
    QString name;
    DWORD flags;
    DWORD attributes;
    quint64 size;
    bool operator==(const Record&) const = default;
};

}  // namespace

namespace QTest {
// QtTest calls this to print both sides of a failed comparison. The specialization must be
// declared in namespace QTest before the first QCOMPARE of records, so the unnamed namespace is
// closed and opened again around it.
template <>
char* toString(const Record& record) {
    // The caller frees the text with delete[], which is what qstrdup allocates for. Flags and
    // attributes are printed in hexadecimal, the size in decimal.
    return qstrdup(QStringLiteral("%1 flags=%2 attributes=%3 size=%4")
                       .arg(record.name)
                       .arg(record.flags, 0, 16)
                       .arg(record.attributes, 0, 16)
                       .arg(record.size)
                       .toUtf8()
                       .constData());
}
}  // namespace QTest

namespace {

// The descriptor as a drop target reads it; also checks the room it was given.
QList<Record> descriptor(IDataObject& data) {
    FORMATETC wanted = descriptorFormat();
    STGMEDIUM medium{};
    // A failure becomes a record of its own, so the caller's comparison fails and prints the
    // reason. With pUnkForRelease null, the receiver frees the memory itself.
    if (data.GetData(&wanted, &medium) != S_OK || medium.tymed != TYMED_HGLOBAL || medium.pUnkForRelease) {
        return {{"GetData failed", 0, 0, 0}};
    }
    QList<Record> records;
    // GlobalSize may report more than was asked for, so it serves only as a lower limit, not for
    // an exact comparison.
    const SIZE_T room = GlobalSize(medium.hGlobal);
    const auto* group = static_cast<const FILEGROUPDESCRIPTORW*>(GlobalLock(medium.hGlobal));
    // The structure already includes one record, so even an empty list needs that much room. The
    // order matters: cItems is read only once the block is known to hold it. With six items the
    // second test asks for 4 + 6 * 592 = 3556 bytes.
    if (room < sizeof(FILEGROUPDESCRIPTORW) ||
        room < offsetof(FILEGROUPDESCRIPTORW, fgd) + group->cItems * sizeof(FILEDESCRIPTORW)) {
        records.append({"too small", 0, 0, room});
    }
    for (UINT i = 0; i < group->cItems; ++i) {
        const FILEDESCRIPTORW& d = group->fgd[i];
        // These fields should be zero or small; a block that was not cleared before filling would
        // probably show up here.
        if (d.ftLastWriteTime.dwLowDateTime != 0 || d.nFileSizeHigh > 0xffff || d.clsid != CLSID_NULL) {
            records.append({"unexpected fields", 0, 0, 0});
        }
        // The high half must be widened before the shift. For 5 GiB the halves are 1 and
        // 0x40000000, which join to 0x140000000.
        records.append({QString::fromWCharArray(d.cFileName), d.dwFlags, d.dwFileAttributes,
                        (quint64(d.nFileSizeHigh) << 32) | d.nFileSizeLow});
    }
    // Unlocked before the release, which frees the memory; the records hold copies by then.
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);
    return records;
}

// The size counts only when FD_FILESIZE is set, so the expected flags include it.
Record fileRecord(const char* name, quint64 size) {
    return {QString::fromUtf8(name), DWORD(FD_UNICODE | FD_FILESIZE | FD_ATTRIBUTES), FILE_ATTRIBUTE_NORMAL,
            size};
}
// Folders carry no FD_FILESIZE flag, and their size stays 0.
Record folderRecord(const char* name) {
    return {QString::fromUtf8(name), DWORD(FD_UNICODE | FD_ATTRIBUTES), FILE_ATTRIBUTE_DIRECTORY, 0};
}

// The whole stream of one file's contents; empty with the failure code otherwise.
HRESULT readContents(IDataObject& data, LONG index, kiv::test::Bytes& bytes) {
    FORMATETC wanted = contentsFormat(index);
    STGMEDIUM medium;
    // Filled with junk so that a field the data object forgets to set on failure is noticed below.
    std::memset(&medium, 0xab, sizeof medium);
    bytes.clear();
    const HRESULT hr = data.GetData(&wanted, &medium);
    if (hr != S_OK) {
        // The failure code is passed on only if the medium was emptied, because a caller may
        // release it regardless. E_UNEXPECTED marks a broken rule and matches none of the codes
        // the tests expect.
        return medium.tymed == TYMED_NULL && medium.pstm == nullptr ? hr : E_UNEXPECTED;
    }
    if (medium.tymed != TYMED_ISTREAM || medium.pUnkForRelease != nullptr) {
        ReleaseStgMedium(&medium);
        return E_UNEXPECTED;
    }
    // The odd size makes longer files take several reads: 2000 bytes arrive as 700, 700 and 600.
    std::uint8_t chunk[700];
    ULONG got = 0;
    // The end of the stream may be reported as S_OK or S_FALSE, and both count as success, so the
    // loop ends on zero bytes read.
    while (SUCCEEDED(medium.pstm->Read(chunk, sizeof chunk, &got)) && got > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // Read-only: the drop target cannot change the extracted file through it.
    ULONG written = 0;
    const HRESULT write = medium.pstm->Write("x", 1, &written);
    ReleaseStgMedium(&medium);
    // A stream may refuse the write with an error or accept it and write nothing; only a byte
    // actually written is a failure.
    return SUCCEEDED(write) && written != 0 ? E_UNEXPECTED : S_OK;
}

}  // namespace

// In the tests with a temporary folder, the folder is declared before the data object. Locals are
// destroyed in reverse order, so the object lets go of its files before the folder is removed,
// which matters because Windows will not delete some open files.
class OleDragTest : public QObject {
    Q_OBJECT

  private slots:
    void answersItsInterfaces() {
        kiv::test::TempDir temp;
        kiv::ComPtr<IDataObject> data = dataObject({}, temp.path());
        // Starts as a non-null value, so the check after the refused interface proves that the
        // pointer was cleared.
        void* out = &out;
        QCOMPARE(data->QueryInterface(IID_IDataObject, nullptr), E_POINTER);
        QCOMPARE(data->QueryInterface(IID_IDropSource, &out), E_NOINTERFACE);
        QCOMPARE(out, nullptr);
        for (REFIID iid : {IID_IUnknown, IID_IDataObject}) {
            QCOMPARE(data->QueryInterface(iid, &out), S_OK);
            // Both interfaces give the same address, as COM requires the IUnknown pointer to
            // identify the object. Each successful query adds a reference, which the Release below
            // gives back.
            QCOMPARE(out, static_cast<void*>(data.get()));
            QCOMPARE(data->Release(), 1ul);
        }
        QCOMPARE(data->AddRef(), 2ul);
        QCOMPARE(data->Release(), 1ul);

        FORMATETC any = descriptorFormat();
        STGMEDIUM medium{};
        QCOMPARE(data->GetDataHere(&any, &medium), E_NOTIMPL);
        FORMATETC canonical{};
        // A stand-out non-null value: even when the call is not implemented, it has to reset ptd
        // to null.
        canonical.ptd = reinterpret_cast<DVTARGETDEVICE*>(&canonical);
        QCOMPARE(data->GetCanonicalFormatEtc(&any, &canonical), E_NOTIMPL);
        QCOMPARE(canonical.ptd, nullptr);
        DWORD connection = 0;
        QCOMPARE(data->DAdvise(&any, 0, nullptr, &connection), OLE_E_ADVISENOTSUPPORTED);
        QCOMPARE(data->DUnadvise(0), OLE_E_ADVISENOTSUPPORTED);
        IEnumSTATDATA* advises = nullptr;
        QCOMPARE(data->EnumDAdvise(&advises), OLE_E_ADVISENOTSUPPORTED);
        // A medium handed over for keeping is taken (and freed), nothing stored.
        STGMEDIUM kept{};
        kept.tymed = TYMED_HGLOBAL;
        kept.hGlobal = GlobalAlloc(GMEM_MOVEABLE, 4);
        FORMATETC effect = {format(CFSTR_PERFORMEDDROPEFFECT), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        // TRUE passes ownership of the memory with a successful call, so the test must not free it
        // afterwards.
        QCOMPARE(data->SetData(&effect, &kept, TRUE), S_OK);
        QCOMPARE(data->QueryGetData(&effect), DV_E_FORMATETC);
    }

    void offersTwoFormats() {
        kiv::test::TempDir temp;
        kiv::ComPtr<IDataObject> data = dataObject({}, temp.path());
        IEnumFORMATETC* none = nullptr;
        QCOMPARE(data->EnumFormatEtc(DATADIR_SET, &none), E_NOTIMPL);
        kiv::ComPtr<IEnumFORMATETC> formats;
        QCOMPARE(data->EnumFormatEtc(DATADIR_GET, formats.receive()), S_OK);
        FORMATETC got[3] = {};
        ULONG count = 0;
        // Three formats are requested and only two exist, so the answer is S_FALSE with a count of
        // 2.
        QCOMPARE(formats->Next(3, got, &count), S_FALSE);
        QCOMPARE(count, 2ul);
        const FORMATETC expected[] = {descriptorFormat(), contentsFormat(-1)};
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(got[i].cfFormat, expected[i].cfFormat);
            QCOMPARE(got[i].ptd, nullptr);
            QCOMPARE(got[i].dwAspect, DWORD(DVASPECT_CONTENT));
            QCOMPARE(got[i].lindex, -1l);
            QCOMPARE(got[i].tymed, expected[i].tymed);
        }
    }

    void queriesFormatAndMedium_data() {
        QTest::addColumn<int>("which");  // 0 descriptor, 1 contents, 2 another format
        QTest::addColumn<int>("tymed");
        QTest::addColumn<long>("answer");
        QTest::newRow("descriptor in memory") << 0 << int(TYMED_HGLOBAL) << long(S_OK);
        // The medium is a set of bits, and one bit in common with what the object offers is
        // enough.
        QTest::newRow("descriptor among media") << 0 << int(TYMED_HGLOBAL | TYMED_FILE) << long(S_OK);
        QTest::newRow("descriptor as a stream") << 0 << int(TYMED_ISTREAM) << long(DV_E_FORMATETC);
        QTest::newRow("contents as a stream") << 1 << int(TYMED_ISTREAM | TYMED_HGLOBAL) << long(S_OK);
        QTest::newRow("contents in memory") << 1 << int(TYMED_HGLOBAL) << long(DV_E_FORMATETC);
        QTest::newRow("a file drop") << 2 << int(TYMED_HGLOBAL) << long(DV_E_FORMATETC);
    }
    void queriesFormatAndMedium() {
        QFETCH(int, which);
        QFETCH(int, tymed);
        QFETCH(long, answer);
        kiv::test::TempDir temp;
        kiv::ComPtr<IDataObject> data = dataObject({}, temp.path());
        // The third case starts as a contents request, and its format is replaced below by one the
        // object does not offer.
        FORMATETC asked = which == 0 ? descriptorFormat(DWORD(tymed)) : contentsFormat(0, DWORD(tymed));
        if (which == 2) {
            asked.cfFormat = CF_HDROP;
        }
        // The object has no items, yet index 0 is accepted for contents: QueryGetData judges the
        // format and medium, not whether the item exists.
        QCOMPARE(data->QueryGetData(&asked), HRESULT(answer));
        QCOMPARE(data->QueryGetData(nullptr), E_POINTER);
        STGMEDIUM medium{};
        QCOMPARE(data->GetData(nullptr, &medium), E_POINTER);
        QCOMPARE(data->GetData(&asked, nullptr), E_POINTER);
        if (answer != S_OK) {
            // Junk again, so that a refused GetData is seen to clear each field it must.
            std::memset(&medium, 0xab, sizeof medium);
            QCOMPARE(data->GetData(&asked, &medium), DV_E_FORMATETC);
            QCOMPARE(medium.tymed, DWORD(TYMED_NULL));
            QCOMPARE(medium.hGlobal, nullptr);
            QCOMPARE(medium.pUnkForRelease, nullptr);
        }
    }

    void describesTheItems() {
        kiv::test::TempDir temp;
        const dragfixture::Archive archive = dragfixture::write(temp.path(), "plain.kiv");
        const QList<Record> expected = {folderRecord("docs"),          fileRecord("docs\\a.txt", 2000),
                                        folderRecord("docs\\img"),     fileRecord("docs\\img\\b.png", 700),
                                        fileRecord("readme.txt", 300), fileRecord("top.bin", 10)};
        kiv::ComPtr<IDataObject> data =
            dataObject(archive, {"src/top.bin", "readme.txt", "src/docs", "src/top.bin"}, temp / "drag");
        QCOMPARE(descriptor(*data), expected);
        QVERIFY(!std::filesystem::exists(temp / "drag"));  // describing extracts nothing
    }

    void describesSizesNamesAndNothing() {
        kiv::test::TempDir temp;
        // The name field has 260 characters including the terminator, so 300 are cut to 259.
        const std::u16string longName(300, u'n');
        // 5 GiB does not fit in 32 bits, so this covers the high half of the size.
        std::vector<DragItem> items = {{u"big.iso", {"big.iso", 5ull << 30, 0, false}},
                                       {longName, {std::string(300, 'n'), 1, 0, false}}};
        kiv::ComPtr<IDataObject> data = dataObject(std::move(items), temp.path());
        const QList<Record> expected = {fileRecord("big.iso", 5ull << 30),
                                        fileRecord(std::string(259, 'n').c_str(), 1)};
        QCOMPARE(descriptor(*data), expected);
        // No items still gives a valid descriptor with a count of zero, not an error.
        QCOMPARE(descriptor(*dataObject({}, temp.path())), QList<Record>{});
    }

    void leavesOutUnsafeNames() {
        kiv::test::TempDir temp;
        dragfixture::Archive archive = dragfixture::write(temp.path(), "plain.kiv");
        for (const char* name :
             {"../evil.txt", "..\\..\\evil.txt", "src/../../evil.txt", "c:evil.txt", "nul.txt"}) {
            // Added only to the listing, not to the archive file, which is enough because this
            // test reads no contents.
            archive.entries.push_back({name, 5, 0, false});
        }
        kiv::ComPtr<IDataObject> data = dataObject(
            archive, {"../evil.txt", "..\\..\\evil.txt", "src", "c:evil.txt", "nul.txt", "readme.txt"},
            temp / "drag");
        const QList<Record> records = descriptor(*data);
        // Six rows come from src: the folder itself, docs, a.txt, img, b.png and top.bin. With
        // readme.txt that makes seven. The entry src/../../evil.txt lies under src by its text, so
        // selecting src reaches it too.
        QCOMPARE(records.size(), 7);
        for (const Record& record : records) {
            QVERIFY2(!record.name.contains("evil") && !record.name.startsWith("nul"),
                     qPrintable(record.name));
        }
    }

    void streamsChosenFiles_data() { dragfixture::addArchiveKinds(); }
    void streamsChosenFiles() {
        QFETCH(std::string, archiveName);
        if (dragfixture::engineMissingFor(archiveName)) {
            QSKIP("the 7-Zip engine does not load here");
        }
        kiv::test::TempDir temp;
        const dragfixture::Archive archive = dragfixture::write(temp.path(), archiveName);
        const std::filesystem::path folder = temp / "drag";
        std::filesystem::create_directories(folder);
        // docs, docs\a.txt, docs\img, docs\img\b.png, readme.txt, top.bin
        kiv::ComPtr<IDataObject> data =
            dataObject(archive, {"src/docs", "readme.txt", "src/top.bin"}, folder);
        kiv::test::Bytes bytes;
        QCOMPARE(readContents(*data, 3, bytes), S_OK);
        QCOMPARE(bytes, dragfixture::contentOf("src/docs/img/b.png"));
        QVERIFY(!std::filesystem::exists(folder / "src" / "docs" / "a.txt"));  // not asked for
        QVERIFY(!std::filesystem::exists(folder / "readme.txt"));
        QCOMPARE(readContents(*data, 4, bytes), S_OK);
        QCOMPARE(bytes, dragfixture::contentOf("readme.txt"));
        QCOMPARE(readContents(*data, 3, bytes), S_OK);  // again, from the folder
        QCOMPARE(bytes, dragfixture::contentOf("src/docs/img/b.png"));
        // An earlier index after later ones: contents may be fetched in any order.
        QCOMPARE(readContents(*data, 1, bytes), S_OK);
        QCOMPARE(bytes, dragfixture::contentOf("src/docs/a.txt"));
        QCOMPARE(readContents(*data, 5, bytes), S_OK);
        QCOMPARE(bytes, dragfixture::contentOf("src/top.bin"));

        // Indexes 0 and 2 are docs and docs\img, and the last valid index is 5.
        for (const LONG index : {0L, 2L, 6L, -1L, -5L}) {  // two folders, one past the end, negative
            QCOMPARE(readContents(*data, index, bytes), DV_E_LINDEX);
        }
    }

    void needsTheRightPassword_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<long>("answer");
        QTest::newRow("right") << QString("pw") << long(S_OK);
        QTest::newRow("wrong") << QString("wrong") << long(E_FAIL);
        QTest::newRow("none") << QString() << long(E_FAIL);
    }
    void needsTheRightPassword() {
        QFETCH(QString, password);
        QFETCH(long, answer);
        kiv::test::TempDir temp;
        const dragfixture::Archive archive = dragfixture::write(temp.path(), "locked.kiv", "pw");
        kiv::ComPtr<IDataObject> data =
            dataObject(archive, {"readme.txt", "src/top.bin"}, temp / "drag", password);
        // The descriptor is complete whatever the password, since it is built from the listing and
        // opens nothing. A wrong password shows only when contents are read.
        QCOMPARE(descriptor(*data),
                 (QList<Record>{fileRecord("readme.txt", 300), fileRecord("top.bin", 10)}));
        kiv::test::Bytes bytes;
        // Index 0 comes twice to show that the answer stays the same on a repeat, and comes last
        // so that bytes ends up holding readme.txt for the check below.
        for (const LONG index : {0L, 1L, 0L}) {
            QCOMPARE(readContents(*data, index, bytes), HRESULT(answer));
        }
        if (answer == S_OK) {
            QCOMPARE(bytes, dragfixture::contentOf("readme.txt"));
        }
    }

    // An item that names a file outside the drag's folder is never streamed, even when that file
    // exists.
    void streamsNothingOutsideItsFolder() {
        kiv::test::TempDir temp;
        kiv::test::writeFile(temp / "outside.txt", std::string("secret"));
        const std::filesystem::path folder = temp / "drag";
        std::filesystem::create_directories(folder);
        // The row names are harmless and only the entry names lead outside, so the refusal has to
        // come from the entry name. The archive does not exist, so bytes could come only from a
        // file already on disk, and outside.txt is there with the matching size of 6.
        std::vector<DragItem> items = {{u"a", {"../outside.txt", 6, 0, false}},
                                       {u"b", {"..\\outside.txt", 6, 0, false}},
                                       {u"c", {(temp / "outside.txt").generic_string(), 6, 0, false}}};
        kiv::ComPtr<IDataObject> data = dataObject(std::move(items), folder);
        kiv::test::Bytes bytes;
        for (const LONG index : {0L, 1L, 2L}) {
            QCOMPARE(readContents(*data, index, bytes), E_FAIL);
        }
    }

    void dropSourceFollowsKeysAndButton_data() {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<int>("keys");
        QTest::addColumn<long>("answer");
        // Escape wins even while the left button is still held.
        QTest::newRow("escape") << true << int(MK_LBUTTON) << long(DRAGDROP_S_CANCEL);
        QTest::newRow("button held") << false << int(MK_LBUTTON | MK_SHIFT) << long(S_OK);
        // Only the left button keeps the drag going; holding the right one does not prevent the
        // drop.
        QTest::newRow("button released") << false << int(MK_RBUTTON) << long(DRAGDROP_S_DROP);
        QTest::newRow("nothing held") << false << 0 << long(DRAGDROP_S_DROP);
    }
    void dropSourceFollowsKeysAndButton() {
        QFETCH(bool, escape);
        QFETCH(int, keys);
        QFETCH(long, answer);
        kiv::ComPtr<IDropSource> source;
        *source.receive() = kivrel::dragout::createDropSource();
        QCOMPARE(source->QueryContinueDrag(escape, DWORD(keys)), HRESULT(answer));
        // The source sets no cursor of its own and leaves that to OLE.
        QCOMPARE(source->GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
        void* out = nullptr;
        QCOMPARE(source->QueryInterface(IID_IDataObject, &out), E_NOINTERFACE);
        QCOMPARE(source->QueryInterface(IID_IDropSource, nullptr), E_POINTER);
        QCOMPARE(source->QueryInterface(IID_IDropSource, &out), S_OK);
        QCOMPARE(out, static_cast<void*>(source.get()));
        // Returning 1 shows that the refused queries above added no reference.
        QCOMPARE(source->Release(), 1ul);
    }
};

// The moc include below belongs to this class, whose Q_OBJECT code is generated from this source
// file.
QTEST_MAIN(OleDragTest)
#include "ole_drag_test.moc"
