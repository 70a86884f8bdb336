<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ko_KR">
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>환경설정</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>자동 (시스템 설정)</source>
        <translation>Auto (system setting)</translation>
    </message>
    <message>
        <source>라이트</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>다크</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>테마</source>
        <translation>Theme</translation>
    </message>
    <message>
        <source>시스템 기본 글꼴 사용</source>
        <translation>Use system default font</translation>
    </message>
    <message>
        <source>글꼴</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>언어</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>시작할 때 최신 버전 확인</source>
        <translation>Check for updates at startup</translation>
    </message>
    <message>
        <source>작업 완료 시 알림 표시</source>
        <translation>Show a notification when a task finishes</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>언어 변경은 키브렌을 다시 시작하면 적용됩니다.</source>
        <translation>Language change takes effect after restarting Kivrel.</translation>
    </message>
</context>
</TS>
