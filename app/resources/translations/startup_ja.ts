<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="ko">
<context>
    <name>QObject</name>
    <message>
        <source>압축 푸는 중 - %1</source>
        <translation>展開中 - %1</translation>
    </message>
    <message>
        <source>키브렌</source>
        <translation>Kivrel</translation>
    </message>
    <message>
        <source>해제 실패:
%1</source>
        <translation>展開に失敗しました:
%1</translation>
    </message>
    <message>
        <source>암호 필요</source>
        <translation>パスワードが必要です</translation>
    </message>
    <message>
        <source>%1
암호를 입력하세요:</source>
        <translation>%1
パスワードを入力してください:</translation>
    </message>
    <message>
        <source>압축 실패:
%1</source>
        <translation>圧縮に失敗しました:
%1</translation>
    </message>
    <message>
        <source>압축 중 - %1</source>
        <translation>圧縮中 - %1</translation>
    </message>
    <message>
        <source>압축 중...</source>
        <translation>圧縮中...</translation>
    </message>
</context>
</TS>
