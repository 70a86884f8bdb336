<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="ko_KR">
<context>
    <name>Updater</name>
    <message>
        <source>업데이트 확인 실패:
%1</source>
        <translation>アップデートの確認に失敗しました:
%1</translation>
    </message>
    <message>
        <source>업데이트 정보를 읽을 수 없습니다.</source>
        <translation>アップデート情報を読み取れません。</translation>
    </message>
    <message>
        <source>최신 버전을 사용 중입니다. (v%1)</source>
        <translation>最新バージョンを使用しています。(v%1)</translation>
    </message>
    <message>
        <source>새 버전 v%1 이 있습니다. (현재 v%2)</source>
        <translation>新しいバージョン v%1 があります。(現在 v%2)</translation>
    </message>
    <message>
        <source>지금 업데이트</source>
        <translation>今すぐ更新</translation>
    </message>
    <message>
        <source>나중에</source>
        <translation>後で</translation>
    </message>
    <message>
        <source>업데이트 다운로드 중...</source>
        <translation>アップデートをダウンロード中...</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>임시 파일을 만들 수 없습니다.</source>
        <translation>一時ファイルを作成できません。</translation>
    </message>
    <message>
        <source>다운로드 실패:
%1</source>
        <translation>ダウンロードに失敗しました:
%1</translation>
    </message>
    <message>
        <source>다운로드한 파일이 손상되었습니다 (SHA-256 불일치).</source>
        <translation>ダウンロードしたファイルが破損しています (SHA-256 不一致)。</translation>
    </message>
    <message>
        <source>설치 프로그램을 실행할 수 없습니다.</source>
        <translation>インストーラーを起動できません。</translation>
    </message>
</context>
</TS>
