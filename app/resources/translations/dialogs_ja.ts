<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="ko">
<context>
    <name>CompressDialog</name>
    <message>
        <source>새 압축</source>
        <translation>新規圧縮</translation>
    </message>
    <message>
        <source>압축할 항목</source>
        <translation>圧縮する項目</translation>
    </message>
    <message>
        <source>파일 추가</source>
        <translation>ファイルを追加</translation>
    </message>
    <message>
        <source>폴더 추가</source>
        <translation>フォルダーを追加</translation>
    </message>
    <message>
        <source>선택 항목 제거</source>
        <translation>選択項目を削除</translation>
    </message>
    <message>
        <source>압축할 파일 선택</source>
        <translation>圧縮するファイルを選択</translation>
    </message>
    <message>
        <source>압축할 폴더 선택</source>
        <translation>圧縮するフォルダーを選択</translation>
    </message>
    <message>
        <source>설정</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>저장 위치</source>
        <translation>保存先</translation>
    </message>
    <message>
        <source>찾아보기</source>
        <translation>参照</translation>
    </message>
    <message>
        <source>압축 파일 저장</source>
        <translation>圧縮ファイルの保存</translation>
    </message>
    <message>
        <source>키브렌 (*.kiv);;ZIP (*.zip);;7-Zip (*.7z)</source>
        <translation>キブレン (*.kiv);;ZIP (*.zip);;7-Zip (*.7z)</translation>
    </message>
    <message>
        <source>포맷</source>
        <translation>形式</translation>
    </message>
    <message>
        <source>키브렌 (.kiv)</source>
        <translation>キブレン (.kiv)</translation>
    </message>
    <message>
        <source>고속 (zstd) - 속도 우선</source>
        <translation>高速 (zstd) - 速度優先</translation>
    </message>
    <message>
        <source>최대 압축 (lzma2) - 크기 우선</source>
        <translation>最大圧縮 (lzma2) - サイズ優先</translation>
    </message>
    <message>
        <source>저장만 (무압축)</source>
        <translation>保存のみ (無圧縮)</translation>
    </message>
    <message>
        <source>모드</source>
        <translation>モード</translation>
    </message>
    <message>
        <source>압축 레벨</source>
        <translation>圧縮レベル</translation>
    </message>
    <message>
        <source>기본</source>
        <translation>既定</translation>
    </message>
    <message>
        <source>암호</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>비워두면 암호화 없음</source>
        <translation>空欄なら暗号化なし</translation>
    </message>
    <message>
        <source>파일 목록까지 암호화 (파일명 숨김)</source>
        <translation>ファイル一覧も暗号化 (ファイル名を隠す)</translation>
    </message>
    <message>
        <source>분할 크기</source>
        <translation>分割サイズ</translation>
    </message>
    <message>
        <source>분할 없음</source>
        <translation>分割なし</translation>
    </message>
    <message>
        <source>압축</source>
        <translation>圧縮</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>키브렌</source>
        <translation>キブレン</translation>
    </message>
    <message>
        <source>압축할 항목을 추가하세요.</source>
        <translation>圧縮する項目を追加してください。</translation>
    </message>
    <message>
        <source>저장 위치를 입력하세요.</source>
        <translation>保存先を入力してください。</translation>
    </message>
    <message>
        <source>파일명 숨김을 쓰려면 암호가 필요합니다.</source>
        <translation>ファイル名を隠すにはパスワードが必要です。</translation>
    </message>
    <message>
        <source>%1
파일이 이미 있습니다. 바꾸시겠습니까?</source>
        <translation>%1
は既に存在します。置き換えますか?</translation>
    </message>
</context>
</TS>
