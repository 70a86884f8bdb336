<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ko">
<context>
    <name>AssociationDialog</name>
    <message>
        <source>압축 파일 연결</source>
        <translation>Archive File Associations</translation>
    </message>
    <message>
        <source>선택한 형식을 키브렌으로 엽니다. 탐색기 아이콘도 형식별 키브렌 아이콘으로 바뀝니다. 관리자 권한 없이 현재 사용자에게만 적용됩니다.</source>
        <translation>Opens the selected formats with Kivrel. Their icons in Explorer change to Kivrel's icon for each format too. Applies to the current user only, without administrator rights.</translation>
    </message>
    <message>
        <source>더블클릭하면 키브렌으로 바로 열기 (기본 프로그램 지정)</source>
        <translation>Open with Kivrel on double-click (set as default program)</translation>
    </message>
    <message>
        <source>탐색기 우클릭 메뉴 (풀기 · 압축하기)</source>
        <translation>Explorer right-click menu (Extract · Compress)</translation>
    </message>
    <message>
        <source>적용</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>연결 모두 해제</source>
        <translation>Remove All Associations</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>파일 연결 적용됨 (%1개 형식)</source>
        <translation>File associations applied (%1 formats)</translation>
    </message>
    <message>
        <source>파일 연결이 모두 해제되었습니다</source>
        <translation>All file associations have been removed</translation>
    </message>
</context>
<context>
    <name>Associations</name>
    <message>
        <source>파일 연결은 Windows 전용 기능입니다.</source>
        <translation>File associations are a Windows feature.</translation>
    </message>
</context>
</TS>
