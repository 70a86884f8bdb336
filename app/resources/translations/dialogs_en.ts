<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ko">
<context>
    <name>CompressDialog</name>
    <message>
        <source>새 압축</source>
        <translation>New Archive</translation>
    </message>
    <message>
        <source>압축할 항목</source>
        <translation>Items to Compress</translation>
    </message>
    <message>
        <source>파일 추가</source>
        <translation>Add Files</translation>
    </message>
    <message>
        <source>폴더 추가</source>
        <translation>Add Folder</translation>
    </message>
    <message>
        <source>선택 항목 제거</source>
        <translation>Remove Selected</translation>
    </message>
    <message>
        <source>압축할 파일 선택</source>
        <translation>Select Files to Compress</translation>
    </message>
    <message>
        <source>압축할 폴더 선택</source>
        <translation>Select Folder to Compress</translation>
    </message>
    <message>
        <source>설정</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>저장 위치</source>
        <translation>Save To</translation>
    </message>
    <message>
        <source>찾아보기</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>압축 파일 저장</source>
        <translation>Save Archive</translation>
    </message>
    <message>
        <source>키브렌 (*.kiv);;ZIP (*.zip);;7-Zip (*.7z)</source>
        <translation>Kivrel (*.kiv);;ZIP (*.zip);;7-Zip (*.7z)</translation>
    </message>
    <message>
        <source>포맷</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>키브렌 (.kiv)</source>
        <translation>Kivrel (.kiv)</translation>
    </message>
    <message>
        <source>고속 (zstd) - 속도 우선</source>
        <translation>Fast (zstd) - speed first</translation>
    </message>
    <message>
        <source>최대 압축 (lzma2) - 크기 우선</source>
        <translation>Maximum (lzma2) - size first</translation>
    </message>
    <message>
        <source>저장만 (무압축)</source>
        <translation>Store only (no compression)</translation>
    </message>
    <message>
        <source>모드</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>압축 레벨</source>
        <translation>Compression Level</translation>
    </message>
    <message>
        <source>기본</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>암호</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>비워두면 암호화 없음</source>
        <translation>Leave empty for no encryption</translation>
    </message>
    <message>
        <source>파일 목록까지 암호화 (파일명 숨김)</source>
        <translation>Encrypt file list too (hide filenames)</translation>
    </message>
    <message>
        <source>분할 크기</source>
        <translation>Split Size</translation>
    </message>
    <message>
        <source>분할 없음</source>
        <translation>No split</translation>
    </message>
    <message>
        <source>압축</source>
        <translation>Compress</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>키브렌</source>
        <translation>Kivrel</translation>
    </message>
    <message>
        <source>압축할 항목을 추가하세요.</source>
        <translation>Add items to compress.</translation>
    </message>
    <message>
        <source>저장 위치를 입력하세요.</source>
        <translation>Enter a save location.</translation>
    </message>
    <message>
        <source>파일명 숨김을 쓰려면 암호가 필요합니다.</source>
        <translation>Hiding filenames requires a password.</translation>
    </message>
    <message>
        <source>%1
파일이 이미 있습니다. 바꾸시겠습니까?</source>
        <translation>%1
already exists. Do you want to replace it?</translation>
    </message>
</context>
</TS>
