<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="ko_KR">
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>환경설정</source>
        <translation>環境設定</translation>
    </message>
    <message>
        <source>자동 (시스템 설정)</source>
        <translation>自動 (システム設定)</translation>
    </message>
    <message>
        <source>라이트</source>
        <translation>ライト</translation>
    </message>
    <message>
        <source>다크</source>
        <translation>ダーク</translation>
    </message>
    <message>
        <source>테마</source>
        <translation>テーマ</translation>
    </message>
    <message>
        <source>시스템 기본 글꼴 사용</source>
        <translation>システム既定のフォントを使用</translation>
    </message>
    <message>
        <source>글꼴</source>
        <translation>フォント</translation>
    </message>
    <message>
        <source>언어</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>시작할 때 최신 버전 확인</source>
        <translation>起動時にアップデートを確認</translation>
    </message>
    <message>
        <source>작업 완료 시 알림 표시</source>
        <translation>タスク完了時に通知を表示</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>언어 변경은 키브렌을 다시 시작하면 적용됩니다.</source>
        <translation>言語の変更は Kivrel の再起動後に反映されます。</translation>
    </message>
</context>
</TS>
