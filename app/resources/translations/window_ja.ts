<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="ko_KR">
<context>
    <name>MainWindow</name>
    <message>
        <source>키브렌</source>
        <translation>Kivrel</translation>
    </message>
    <message>
        <source>이름</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>크기</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>종류</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>수정 시각</source>
        <translation>更新日時</translation>
    </message>
    <message>
        <source>압축 파일을 열거나, 파일을 창으로 끌어다 놓으세요</source>
        <translation>アーカイブを開くか、ファイルをこのウィンドウにドロップしてください</translation>
    </message>
    <message>
        <source>파일(&amp;F)</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>열기...</source>
        <translation>開く...</translation>
    </message>
    <message>
        <source>새 압축...</source>
        <translation>新しいアーカイブ...</translation>
    </message>
    <message>
        <source>설치 프로그램 만들기...</source>
        <translation>インストーラーを作成...</translation>
    </message>
    <message>
        <source>파일 연결...</source>
        <translation>ファイルの関連付け...</translation>
    </message>
    <message>
        <source>환경설정...</source>
        <translation>環境設定...</translation>
    </message>
    <message>
        <source>종료</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>도구(&amp;T)</source>
        <translation>ツール(&amp;T)</translation>
    </message>
    <message>
        <source>전부 풀기...</source>
        <translation>すべて展開...</translation>
    </message>
    <message>
        <source>선택한 항목 풀기...</source>
        <translation>選択した項目を展開...</translation>
    </message>
    <message>
        <source>파일 추가...</source>
        <translation>ファイルを追加...</translation>
    </message>
    <message>
        <source>새 폴더...</source>
        <translation>新しいフォルダー...</translation>
    </message>
    <message>
        <source>선택한 항목 삭제</source>
        <translation>選択した項目を削除</translation>
    </message>
    <message>
        <source>이름 바꾸기</source>
        <translation>名前の変更</translation>
    </message>
    <message>
        <source>악성코드 검사</source>
        <translation>マルウェアスキャン</translation>
    </message>
    <message>
        <source>도움말(&amp;H)</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>업데이트 확인...</source>
        <translation>アップデートを確認...</translation>
    </message>
    <message>
        <source>키브렌 정보...</source>
        <translation>Kivrel について...</translation>
    </message>
    <message>
        <source>메인</source>
        <translation>メイン</translation>
    </message>
    <message>
        <source>열기</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>새 압축</source>
        <translation>新規アーカイブ</translation>
    </message>
    <message>
        <source>풀기</source>
        <translation>展開</translation>
    </message>
    <message>
        <source>스캔</source>
        <translation>スキャン</translation>
    </message>
    <message>
        <source>설치 프로그램</source>
        <translation>インストーラー</translation>
    </message>
    <message>
        <source>&lt;b&gt;키브렌 Kivrel&lt;/b&gt; v%1</source>
        <translation>&lt;b&gt;Kivrel&lt;/b&gt; v%1</translation>
    </message>
    <message>
        <source>고속 병렬 압축 프로그램</source>
        <translation>高速並列アーカイバー</translation>
    </message>
    <message>
        <source>지원: kiv, zip, 7z, rar, alz, tar, gz, iso 등</source>
        <translation>対応形式: kiv, zip, 7z, rar, alz, tar, gz, iso など</translation>
    </message>
    <message>
        <source>오픈소스 구성요소: Qt(LGPLv3), 7-Zip(LGPL), bit7z(MPL-2.0), zstd, liblzma, libsodium, xxHash, Tabler Icons(MIT)</source>
        <translation>オープンソースコンポーネント: Qt(LGPLv3), 7-Zip(LGPL), bit7z(MPL-2.0), zstd, liblzma, libsodium, xxHash, Tabler Icons(MIT)</translation>
    </message>
    <message>
        <source>키브렌 정보</source>
        <translation>Kivrel について</translation>
    </message>
    <message>
        <source>%1개 선택됨, %2</source>
        <translation>%1 個選択, %2</translation>
    </message>
    <message>
        <source>항목 %1개</source>
        <translation>%1 項目</translation>
    </message>
    <message>
        <source>열 수 없습니다:
%1</source>
        <translation>開けません:
%1</translation>
    </message>
    <message>
        <source>암호 필요</source>
        <translation>パスワードが必要です</translation>
    </message>
    <message>
        <source>이 아카이브는 암호로 보호되어 있습니다:</source>
        <translation>このアーカイブはパスワードで保護されています:</translation>
    </message>
    <message>
        <source>%1 - 키브렌</source>
        <translation>%1 - Kivrel</translation>
    </message>
    <message>
        <source>%1 | 항목 %2개 | 원본 %3%4</source>
        <translation>%1 | %2 項目 | 元のサイズ %3%4</translation>
    </message>
    <message>
        <source> | 암호화됨</source>
        <translation> | 暗号化</translation>
    </message>
    <message>
        <source>압축 파일 열기</source>
        <translation>アーカイブを開く</translation>
    </message>
    <message>
        <source>먼저 압축 파일을 여세요.</source>
        <translation>まずアーカイブを開いてください。</translation>
    </message>
    <message>
        <source>%1 포맷은 수정할 수 없습니다 (kiv/zip/7z만 가능).</source>
        <translation>%1 形式は変更できません (kiv/zip/7z のみ対応)。</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>폴더</source>
        <translation>フォルダー</translation>
    </message>
    <message>
        <source> 파일</source>
        <translation> ファイル</translation>
    </message>
    <message>
        <source>파일</source>
        <translation>ファイル</translation>
    </message>
</context>
<context>
    <name>EmptyStateWidget</name>
    <message>
        <source>압축 파일을 여기로 끌어다 놓으세요</source>
        <translation>ここにアーカイブをドロップしてください</translation>
    </message>
    <message>
        <source>kiv, zip, 7z, rar, tar, iso 등 대부분의 압축 파일을 지원합니다</source>
        <translation>kiv, zip, 7z, rar, tar, iso など多くの形式に対応しています</translation>
    </message>
    <message>
        <source>압축 파일 열기</source>
        <translation>アーカイブを開く</translation>
    </message>
    <message>
        <source>새 압축 만들기</source>
        <translation>新しいアーカイブを作成</translation>
    </message>
</context>
</TS>
