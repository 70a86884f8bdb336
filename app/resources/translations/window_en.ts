<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ko_KR">
<context>
    <name>MainWindow</name>
    <message>
        <source>키브렌</source>
        <translation>Kivrel</translation>
    </message>
    <message>
        <source>이름</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>크기</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>종류</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>수정 시각</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>압축 파일을 열거나, 파일을 창으로 끌어다 놓으세요</source>
        <translation>Open an archive, or drop files onto this window</translation>
    </message>
    <message>
        <source>파일(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>열기...</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>새 압축...</source>
        <translation>New Archive...</translation>
    </message>
    <message>
        <source>설치 프로그램 만들기...</source>
        <translation>Create Installer...</translation>
    </message>
    <message>
        <source>파일 연결...</source>
        <translation>File Associations...</translation>
    </message>
    <message>
        <source>환경설정...</source>
        <translation>Preferences...</translation>
    </message>
    <message>
        <source>종료</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>도구(&amp;T)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>전부 풀기...</source>
        <translation>Extract All...</translation>
    </message>
    <message>
        <source>선택한 항목 풀기...</source>
        <translation>Extract Selected...</translation>
    </message>
    <message>
        <source>파일 추가...</source>
        <translation>Add Files...</translation>
    </message>
    <message>
        <source>새 폴더...</source>
        <translation>New Folder...</translation>
    </message>
    <message>
        <source>선택한 항목 삭제</source>
        <translation>Delete Selected</translation>
    </message>
    <message>
        <source>이름 바꾸기</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>악성코드 검사</source>
        <translation>Scan for Malware</translation>
    </message>
    <message>
        <source>도움말(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>업데이트 확인...</source>
        <translation>Check for Updates...</translation>
    </message>
    <message>
        <source>키브렌 정보...</source>
        <translation>About Kivrel...</translation>
    </message>
    <message>
        <source>메인</source>
        <translation>Main</translation>
    </message>
    <message>
        <source>열기</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>새 압축</source>
        <translation>New Archive</translation>
    </message>
    <message>
        <source>풀기</source>
        <translation>Extract</translation>
    </message>
    <message>
        <source>스캔</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>설치 프로그램</source>
        <translation>Installer</translation>
    </message>
    <message>
        <source>&lt;b&gt;키브렌 Kivrel&lt;/b&gt; v%1</source>
        <translation>&lt;b&gt;Kivrel&lt;/b&gt; v%1</translation>
    </message>
    <message>
        <source>고속 병렬 압축 프로그램</source>
        <translation>Fast parallel archiver</translation>
    </message>
    <message>
        <source>지원: kiv, zip, 7z, rar, alz, tar, gz, iso 등</source>
        <translation>Supports kiv, zip, 7z, rar, alz, tar, gz, iso and more</translation>
    </message>
    <message>
        <source>오픈소스 구성요소: Qt(LGPLv3), 7-Zip(LGPL), bit7z(MPL-2.0), zstd, liblzma, libsodium, xxHash, Tabler Icons(MIT)</source>
        <translation>Open source components: Qt(LGPLv3), 7-Zip(LGPL), bit7z(MPL-2.0), zstd, liblzma, libsodium, xxHash, Tabler Icons(MIT)</translation>
    </message>
    <message>
        <source>키브렌 정보</source>
        <translation>About Kivrel</translation>
    </message>
    <message>
        <source>%1개 선택됨, %2</source>
        <translation>%1 selected, %2</translation>
    </message>
    <message>
        <source>항목 %1개</source>
        <translation>%1 items</translation>
    </message>
    <message>
        <source>열 수 없습니다:
%1</source>
        <translation>Cannot open:
%1</translation>
    </message>
    <message>
        <source>암호 필요</source>
        <translation>Password Required</translation>
    </message>
    <message>
        <source>이 아카이브는 암호로 보호되어 있습니다:</source>
        <translation>This archive is password-protected:</translation>
    </message>
    <message>
        <source>%1 - 키브렌</source>
        <translation>%1 - Kivrel</translation>
    </message>
    <message>
        <source>%1 | 항목 %2개 | 원본 %3%4</source>
        <translation>%1 | %2 items | original %3%4</translation>
    </message>
    <message>
        <source> | 암호화됨</source>
        <translation> | encrypted</translation>
    </message>
    <message>
        <source>압축 파일 열기</source>
        <translation>Open Archive</translation>
    </message>
    <message>
        <source>먼저 압축 파일을 여세요.</source>
        <translation>Open an archive first.</translation>
    </message>
    <message>
        <source>%1 포맷은 수정할 수 없습니다 (kiv/zip/7z만 가능).</source>
        <translation>The %1 format cannot be modified (kiv/zip/7z only).</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>폴더</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source> 파일</source>
        <translation> File</translation>
    </message>
    <message>
        <source>파일</source>
        <translation>File</translation>
    </message>
</context>
<context>
    <name>EmptyStateWidget</name>
    <message>
        <source>압축 파일을 여기로 끌어다 놓으세요</source>
        <translation>Drop an archive here</translation>
    </message>
    <message>
        <source>kiv, zip, 7z, rar, tar, iso 등 대부분의 압축 파일을 지원합니다</source>
        <translation>Supports kiv, zip, 7z, rar, tar, iso and more</translation>
    </message>
    <message>
        <source>압축 파일 열기</source>
        <translation>Open Archive</translation>
    </message>
    <message>
        <source>새 압축 만들기</source>
        <translation>Create New Archive</translation>
    </message>
</context>
</TS>
