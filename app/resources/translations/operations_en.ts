<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ko_KR">
<context>
    <name>MainWindow</name>
    <message>
        <source>

주의:
</source>
        <translation>

Note:
</translation>
    </message>
    <message>
        <source> (64MB 초과 %1개는 앞부분만 검사)</source>
        <translation> (%1 files over 64MB scanned partially)</translation>
    </message>
    <message>
        <source>%1개 항목을 아카이브에서 삭제할까요?
(되돌릴 수 없습니다)</source>
        <translation>Delete %1 items from the archive?
(This cannot be undone)</translation>
    </message>
    <message>
        <source>%1개 항목을 추가했습니다</source>
        <translation>Added %1 items</translation>
    </message>
    <message>
        <source>%1개 항목을 풀었습니다: %2</source>
        <translation>Extracted %1 items to %2</translation>
    </message>
    <message>
        <source>검사 실패</source>
        <translation>Scan failed</translation>
    </message>
    <message>
        <source>경로 복사</source>
        <translation>Copy Path</translation>
    </message>
    <message>
        <source>삭제</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>삭제 실패</source>
        <translation>Delete failed</translation>
    </message>
    <message>
        <source>삭제 중...</source>
        <translation>Deleting...</translation>
    </message>
    <message>
        <source>새 이름:</source>
        <translation>New name:</translation>
    </message>
    <message>
        <source>새 폴더</source>
        <translation>New Folder</translation>
    </message>
    <message>
        <source>선택 항목 푸는 중...</source>
        <translation>Extracting selected items...</translation>
    </message>
    <message>
        <source>악성코드 검사 중...</source>
        <translation>Scanning for malware...</translation>
    </message>
    <message>
        <source>압축 실패</source>
        <translation>Compression failed</translation>
    </message>
    <message>
        <source>압축 중...</source>
        <translation>Compressing...</translation>
    </message>
    <message>
        <source>압축이 완료되었습니다.</source>
        <translation>Compression complete.</translation>
    </message>
    <message>
        <source>압축 푸는 중...</source>
        <translation>Extracting...</translation>
    </message>
    <message>
        <source>압축을 모두 풀었습니다.</source>
        <translation>Extraction complete.</translation>
    </message>
    <message>
        <source>여기에 놓으면 '%1'에 추가합니다</source>
        <translation>Drop to add to '%1'</translation>
    </message>
    <message>
        <source>여기에 놓으면 압축합니다</source>
        <translation>Drop to compress</translation>
    </message>
    <message>
        <source>여기에 놓으면 엽니다</source>
        <translation>Drop to open</translation>
    </message>
    <message>
        <source>여는 중...</source>
        <translation>Opening...</translation>
    </message>
    <message>
        <source>열기 (실행)</source>
        <translation>Open (Run)</translation>
    </message>
    <message>
        <source>열기 실패</source>
        <translation>Open failed</translation>
    </message>
    <message>
        <source>위협 %1건이 발견되었습니다!
이 압축 파일을 풀지 마세요.

%2</source>
        <translation>Found %1 threat(s)!
Do not extract this archive.

%2</translation>
    </message>
    <message>
        <source>위협이 발견되지 않았습니다.
파일 %1개 검사%2%3</source>
        <translation>No threats found.
%1 files scanned%2%3</translation>
    </message>
    <message>
        <source>이름 바꾸는 중...</source>
        <translation>Renaming...</translation>
    </message>
    <message>
        <source>이름 변경 실패</source>
        <translation>Rename failed</translation>
    </message>
    <message>
        <source>이름에 : 는 쓸 수 없습니다.</source>
        <translation>The name cannot contain ':'.</translation>
    </message>
    <message>
        <source>이름에 경로 구분자를 쓸 수 없습니다.</source>
        <translation>The name cannot contain path separators.</translation>
    </message>
    <message>
        <source>이름으로 . 이나 .. 은 쓸 수 없습니다.</source>
        <translation>The name cannot be "." or "..".</translation>
    </message>
    <message>
        <source>작업이 취소되었습니다</source>
        <translation>Operation canceled</translation>
    </message>
    <message>
        <source>전체 선택</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>추가 실패</source>
        <translation>Add failed</translation>
    </message>
    <message>
        <source>추가할 파일 선택</source>
        <translation>Select Files to Add</translation>
    </message>
    <message>
        <source>키브렌 - 위협 발견</source>
        <translation>Kivrel - Threat Found</translation>
    </message>
    <message>
        <source>파일 추가 중...</source>
        <translation>Adding files...</translation>
    </message>
    <message>
        <source>폴더 만드는 중...</source>
        <translation>Creating folder...</translation>
    </message>
    <message>
        <source>폴더 생성 실패</source>
        <translation>Folder creation failed</translation>
    </message>
    <message>
        <source>폴더 열기</source>
        <translation>Open Folder</translation>
    </message>
    <message>
        <source>폴더 이름:</source>
        <translation>Folder name:</translation>
    </message>
    <message>
        <source>폴더 이름에 / \ : 는 쓸 수 없습니다.</source>
        <translation>A folder name cannot contain / \ :.</translation>
    </message>
    <message>
        <source>풀 위치 선택</source>
        <translation>Select Destination</translation>
    </message>
    <message>
        <source>풀 항목을 선택하세요.</source>
        <translation>Select items to extract.</translation>
    </message>
    <message>
        <source>해제 실패</source>
        <translation>Extraction failed</translation>
    </message>
    <message>
        <source>이 이름은 이 시스템에서 파일 이름으로 쓸 수 없습니다.</source>
        <translation>This name cannot be used as a file name on this system.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>검사 실패 (AMSI 오류 0x%1 - 백신 실시간 보호를 확인하세요)</source>
        <translation>Scan failed (AMSI error 0x%1 - check real-time protection)</translation>
    </message>
    <message>
        <source>위협 감지</source>
        <translation>Threat detected</translation>
    </message>
    <message>
        <source>파일을 읽을 수 없음 (백신이 격리했을 수 있음)</source>
        <translation>Cannot read file (antivirus may have quarantined it)</translation>
    </message>
</context>
</TS>
