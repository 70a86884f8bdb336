<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="ko_KR">
<context>
    <name>MainWindow</name>
    <message>
        <source>

주의:
</source>
        <translation>

注意:
</translation>
    </message>
    <message>
        <source> (64MB 초과 %1개는 앞부분만 검사)</source>
        <translation>(64MB を超える %1 個は先頭部分のみ検査)</translation>
    </message>
    <message>
        <source>%1개 항목을 아카이브에서 삭제할까요?
(되돌릴 수 없습니다)</source>
        <translation>%1 個の項目をアーカイブから削除しますか?
(元に戻せません)</translation>
    </message>
    <message>
        <source>%1개 항목을 추가했습니다</source>
        <translation>%1 個の項目を追加しました</translation>
    </message>
    <message>
        <source>%1개 항목을 풀었습니다: %2</source>
        <translation>%1 個の項目を展開しました: %2</translation>
    </message>
    <message>
        <source>검사 실패</source>
        <translation>検査に失敗しました</translation>
    </message>
    <message>
        <source>경로 복사</source>
        <translation>パスをコピー</translation>
    </message>
    <message>
        <source>삭제</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>삭제 실패</source>
        <translation>削除に失敗しました</translation>
    </message>
    <message>
        <source>삭제 중...</source>
        <translation>削除中...</translation>
    </message>
    <message>
        <source>새 이름:</source>
        <translation>新しい名前:</translation>
    </message>
    <message>
        <source>새 폴더</source>
        <translation>新しいフォルダー</translation>
    </message>
    <message>
        <source>선택 항목 푸는 중...</source>
        <translation>選択した項目を展開中...</translation>
    </message>
    <message>
        <source>악성코드 검사 중...</source>
        <translation>マルウェアを検査中...</translation>
    </message>
    <message>
        <source>압축 실패</source>
        <translation>圧縮に失敗しました</translation>
    </message>
    <message>
        <source>압축 중...</source>
        <translation>圧縮中...</translation>
    </message>
    <message>
        <source>압축이 완료되었습니다.</source>
        <translation>圧縮が完了しました。</translation>
    </message>
    <message>
        <source>압축 푸는 중...</source>
        <translation>展開中...</translation>
    </message>
    <message>
        <source>압축을 모두 풀었습니다.</source>
        <translation>展開が完了しました。</translation>
    </message>
    <message>
        <source>여기에 놓으면 '%1'에 추가합니다</source>
        <translation>ここにドロップすると「%1」に追加します</translation>
    </message>
    <message>
        <source>여기에 놓으면 압축합니다</source>
        <translation>ここにドロップすると圧縮します</translation>
    </message>
    <message>
        <source>여기에 놓으면 엽니다</source>
        <translation>ここにドロップすると開きます</translation>
    </message>
    <message>
        <source>여는 중...</source>
        <translation>開いています...</translation>
    </message>
    <message>
        <source>열기 (실행)</source>
        <translation>開く (実行)</translation>
    </message>
    <message>
        <source>열기 실패</source>
        <translation>開けませんでした</translation>
    </message>
    <message>
        <source>위협 %1건이 발견되었습니다!
이 압축 파일을 풀지 마세요.

%2</source>
        <translation>脅威が %1 件見つかりました!
このアーカイブは展開しないでください。

%2</translation>
    </message>
    <message>
        <source>위협이 발견되지 않았습니다.
파일 %1개 검사%2%3</source>
        <translation>脅威は見つかりませんでした。
%1 個のファイルを検査%2%3</translation>
    </message>
    <message>
        <source>이름 바꾸는 중...</source>
        <translation>名前を変更中...</translation>
    </message>
    <message>
        <source>이름 변경 실패</source>
        <translation>名前を変更できませんでした</translation>
    </message>
    <message>
        <source>이름에 : 는 쓸 수 없습니다.</source>
        <translation>名前に「:」は使えません。</translation>
    </message>
    <message>
        <source>이름에 경로 구분자를 쓸 수 없습니다.</source>
        <translation>名前にパス区切り文字は使えません。</translation>
    </message>
    <message>
        <source>이름으로 . 이나 .. 은 쓸 수 없습니다.</source>
        <translation>名前に「.」や「..」は使えません。</translation>
    </message>
    <message>
        <source>작업이 취소되었습니다</source>
        <translation>操作はキャンセルされました</translation>
    </message>
    <message>
        <source>전체 선택</source>
        <translation>すべて選択</translation>
    </message>
    <message>
        <source>추가 실패</source>
        <translation>追加に失敗しました</translation>
    </message>
    <message>
        <source>추가할 파일 선택</source>
        <translation>追加するファイルを選択</translation>
    </message>
    <message>
        <source>키브렌 - 위협 발견</source>
        <translation>Kivrel - 脅威を検出</translation>
    </message>
    <message>
        <source>파일 추가 중...</source>
        <translation>ファイルを追加中...</translation>
    </message>
    <message>
        <source>폴더 만드는 중...</source>
        <translation>フォルダーを作成中...</translation>
    </message>
    <message>
        <source>폴더 생성 실패</source>
        <translation>フォルダーを作成できませんでした</translation>
    </message>
    <message>
        <source>폴더 열기</source>
        <translation>フォルダーを開く</translation>
    </message>
    <message>
        <source>폴더 이름:</source>
        <translation>フォルダー名:</translation>
    </message>
    <message>
        <source>폴더 이름에 / \ : 는 쓸 수 없습니다.</source>
        <translation>フォルダー名に / \ : は使えません。</translation>
    </message>
    <message>
        <source>풀 위치 선택</source>
        <translation>展開先を選択</translation>
    </message>
    <message>
        <source>풀 항목을 선택하세요.</source>
        <translation>展開する項目を選択してください。</translation>
    </message>
    <message>
        <source>해제 실패</source>
        <translation>展開に失敗しました</translation>
    </message>
    <message>
        <source>이 이름은 이 시스템에서 파일 이름으로 쓸 수 없습니다.</source>
        <translation>この名前はこのシステムではファイル名として使えません。</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>검사 실패 (AMSI 오류 0x%1 - 백신 실시간 보호를 확인하세요)</source>
        <translation>検査に失敗しました (AMSI エラー 0x%1 - ウイルス対策のリアルタイム保護を確認してください)</translation>
    </message>
    <message>
        <source>위협 감지</source>
        <translation>脅威を検出</translation>
    </message>
    <message>
        <source>파일을 읽을 수 없음 (백신이 격리했을 수 있음)</source>
        <translation>ファイルを読み取れません (ウイルス対策ソフトが隔離した可能性があります)</translation>
    </message>
</context>
</TS>
