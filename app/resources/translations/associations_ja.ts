<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="ko">
<context>
    <name>AssociationDialog</name>
    <message>
        <source>압축 파일 연결</source>
        <translation>圧縮ファイルの関連付け</translation>
    </message>
    <message>
        <source>선택한 형식을 키브렌으로 엽니다. 탐색기 아이콘도 형식별 키브렌 아이콘으로 바뀝니다. 관리자 권한 없이 현재 사용자에게만 적용됩니다.</source>
        <translation>選択した形式を Kivrel で開きます。エクスプローラーのアイコンも形式ごとの Kivrel のアイコンに変わります。管理者権限は不要で、現在のユーザーにのみ適用されます。</translation>
    </message>
    <message>
        <source>더블클릭하면 키브렌으로 바로 열기 (기본 프로그램 지정)</source>
        <translation>ダブルクリックで Kivrel で開く (既定のプログラムに設定)</translation>
    </message>
    <message>
        <source>탐색기 우클릭 메뉴 (풀기 · 압축하기)</source>
        <translation>エクスプローラーの右クリックメニュー (展開 · 圧縮)</translation>
    </message>
    <message>
        <source>적용</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>연결 모두 해제</source>
        <translation>関連付けをすべて解除</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>파일 연결 적용됨 (%1개 형식)</source>
        <translation>ファイルの関連付けを適用しました (%1 形式)</translation>
    </message>
    <message>
        <source>파일 연결이 모두 해제되었습니다</source>
        <translation>ファイルの関連付けをすべて解除しました</translation>
    </message>
</context>
<context>
    <name>Associations</name>
    <message>
        <source>파일 연결은 Windows 전용 기능입니다.</source>
        <translation>ファイルの関連付けは Windows 専用の機能です。</translation>
    </message>
</context>
</TS>
