<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="ko">
<context>
    <name>TaskDialog</name>
    <message>
        <source>준비 중...</source>
        <translation>準備中...</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>취소하는 중...</source>
        <translation>キャンセルしています...</translation>
    </message>
    <message>
        <source> · %1 MB/s · 남은 시간 %2초</source>
        <translation> · %1 MB/s · 残り %2 秒</translation>
    </message>
</context>
</TS>
