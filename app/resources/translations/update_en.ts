<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ko_KR">
<context>
    <name>Updater</name>
    <message>
        <source>업데이트 확인 실패:
%1</source>
        <translation>Update check failed:
%1</translation>
    </message>
    <message>
        <source>업데이트 정보를 읽을 수 없습니다.</source>
        <translation>Cannot read update information.</translation>
    </message>
    <message>
        <source>최신 버전을 사용 중입니다. (v%1)</source>
        <translation>You are using the latest version. (v%1)</translation>
    </message>
    <message>
        <source>새 버전 v%1 이 있습니다. (현재 v%2)</source>
        <translation>A new version v%1 is available. (current v%2)</translation>
    </message>
    <message>
        <source>지금 업데이트</source>
        <translation>Update Now</translation>
    </message>
    <message>
        <source>나중에</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>업데이트 다운로드 중...</source>
        <translation>Downloading update...</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>임시 파일을 만들 수 없습니다.</source>
        <translation>Cannot create a temporary file.</translation>
    </message>
    <message>
        <source>다운로드 실패:
%1</source>
        <translation>Download failed:
%1</translation>
    </message>
    <message>
        <source>다운로드한 파일이 손상되었습니다 (SHA-256 불일치).</source>
        <translation>The downloaded file is corrupted (SHA-256 mismatch).</translation>
    </message>
    <message>
        <source>설치 프로그램을 실행할 수 없습니다.</source>
        <translation>Cannot start the installer.</translation>
    </message>
</context>
</TS>
