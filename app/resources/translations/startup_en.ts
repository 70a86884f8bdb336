<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ko">
<context>
    <name>QObject</name>
    <message>
        <source>압축 푸는 중 - %1</source>
        <translation>Extracting - %1</translation>
    </message>
    <message>
        <source>키브렌</source>
        <translation>Kivrel</translation>
    </message>
    <message>
        <source>해제 실패:
%1</source>
        <translation>Extraction failed:
%1</translation>
    </message>
    <message>
        <source>암호 필요</source>
        <translation>Password Required</translation>
    </message>
    <message>
        <source>%1
암호를 입력하세요:</source>
        <translation>%1
Enter the password:</translation>
    </message>
    <message>
        <source>압축 실패:
%1</source>
        <translation>Compression failed:
%1</translation>
    </message>
    <message>
        <source>압축 중 - %1</source>
        <translation>Compressing - %1</translation>
    </message>
    <message>
        <source>압축 중...</source>
        <translation>Compressing...</translation>
    </message>
</context>
</TS>
