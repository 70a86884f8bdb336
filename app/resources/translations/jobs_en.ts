<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ko">
<context>
    <name>TaskDialog</name>
    <message>
        <source>준비 중...</source>
        <translation>Preparing...</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>취소하는 중...</source>
        <translation>Canceling...</translation>
    </message>
    <message>
        <source> · %1 MB/s · 남은 시간 %2초</source>
        <translation> · %1 MB/s · %2s left</translation>
    </message>
</context>
</TS>
