<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="ko">
<context>
    <name>SfxDialog</name>
    <message>
        <source>설치 프로그램 만들기</source>
        <translation>インストーラーの作成</translation>
    </message>
    <message>
        <source>키브렌 아카이브 (*.kiv)</source>
        <translation>キブレン アーカイブ (*.kiv)</translation>
    </message>
    <message>
        <source>찾아보기</source>
        <translation>参照</translation>
    </message>
    <message>
        <source>원본</source>
        <translation>ソース</translation>
    </message>
    <message>
        <source>단일 exe (아카이브 포함)</source>
        <translation>単一 exe (アーカイブを内蔵)</translation>
    </message>
    <message>
        <source>웹 인스톨러 (설치 시 다운로드)</source>
        <translation>Web インストーラー (インストール時にダウンロード)</translation>
    </message>
    <message>
        <source>방식</source>
        <translation>方式</translation>
    </message>
    <message>
        <source>.kiv 아카이브 선택</source>
        <translation>.kiv アーカイブの選択</translation>
    </message>
    <message>
        <source>.kiv 파일</source>
        <translation>.kiv ファイル</translation>
    </message>
    <message>
        <source>다운로드 주소</source>
        <translation>ダウンロード URL</translation>
    </message>
    <message>
        <source>업로드할 .kiv 파일 (SHA-256 자동 계산, 권장)</source>
        <translation>アップロードする .kiv (SHA-256 を自動計算、推奨)</translation>
    </message>
    <message>
        <source>업로드할 .kiv 선택</source>
        <translation>アップロードする .kiv の選択</translation>
    </message>
    <message>
        <source>무결성 원본</source>
        <translation>整合性の元ファイル</translation>
    </message>
    <message>
        <source>설치 정보</source>
        <translation>インストール情報</translation>
    </message>
    <message>
        <source>설치 프로그램 저장</source>
        <translation>インストーラーの保存</translation>
    </message>
    <message>
        <source>설치 프로그램 (*.exe)</source>
        <translation>インストーラー (*.exe)</translation>
    </message>
    <message>
        <source>출력 파일</source>
        <translation>出力ファイル</translation>
    </message>
    <message>
        <source>비우면 파일명 사용</source>
        <translation>空欄ならファイル名を使用</translation>
    </message>
    <message>
        <source>표시 이름</source>
        <translation>表示名</translation>
    </message>
    <message>
        <source>버전</source>
        <translation>バージョン</translation>
    </message>
    <message>
        <source>비우면 %LOCALAPPDATA%\이름 (환경변수 사용 가능)</source>
        <translation>空欄なら %LOCALAPPDATA%\名前 (環境変数を使用可)</translation>
    </message>
    <message>
        <source>기본 설치 경로</source>
        <translation>既定のインストール先</translation>
    </message>
    <message>
        <source>사용자가 설치 경로를 바꿀 수 있음</source>
        <translation>ユーザーがインストール先を変更できる</translation>
    </message>
    <message>
        <source>설치 후 실행할 파일 (설치 폴더 기준 상대 경로)</source>
        <translation>インストール後に実行するファイル (インストール先からの相対パス)</translation>
    </message>
    <message>
        <source>설치 후 실행</source>
        <translation>インストール後に実行</translation>
    </message>
    <message>
        <source>바탕화면 바로가기 대상 (비우면 없음)</source>
        <translation>デスクトップ ショートカットの対象 (空欄なら作成しない)</translation>
    </message>
    <message>
        <source>바로가기</source>
        <translation>ショートカット</translation>
    </message>
    <message>
        <source>설치 화면 연출</source>
        <translation>インストール画面の演出</translation>
    </message>
    <message>
        <source>배경 이미지 (여러 장 선택 시 슬라이드쇼)</source>
        <translation>背景画像 (複数選ぶとスライドショー)</translation>
    </message>
    <message>
        <source>배경 이미지 선택</source>
        <translation>背景画像の選択</translation>
    </message>
    <message>
        <source>이미지 (*.png *.jpg *.jpeg *.bmp)</source>
        <translation>画像 (*.png *.jpg *.jpeg *.bmp)</translation>
    </message>
    <message>
        <source>배경 이미지</source>
        <translation>背景画像</translation>
    </message>
    <message>
        <source>초</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>슬라이드쇼 간격</source>
        <translation>スライドショーの間隔</translation>
    </message>
    <message>
        <source>배경 영상 mp4 (재생 불가 환경은 이미지로 폴백)</source>
        <translation>背景動画 mp4 (再生できない環境では画像で代替)</translation>
    </message>
    <message>
        <source>배경 영상 선택</source>
        <translation>背景動画の選択</translation>
    </message>
    <message>
        <source>동영상 (*.mp4)</source>
        <translation>動画 (*.mp4)</translation>
    </message>
    <message>
        <source>배경 영상</source>
        <translation>背景動画</translation>
    </message>
    <message>
        <source>사용권 계약 텍스트 (동의해야 설치 가능)</source>
        <translation>使用許諾契約のテキスト (同意するとインストール可能)</translation>
    </message>
    <message>
        <source>라이선스 파일 선택</source>
        <translation>ライセンス ファイルの選択</translation>
    </message>
    <message>
        <source>텍스트 (*.txt);;모든 파일 (*)</source>
        <translation>テキスト (*.txt);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>라이선스</source>
        <translation>ライセンス</translation>
    </message>
    <message>
        <source>만들기</source>
        <translation>作成</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>.kiv 아카이브를 선택하세요.</source>
        <translation>.kiv アーカイブを選択してください。</translation>
    </message>
    <message>
        <source>다운로드 주소를 입력하세요.</source>
        <translation>ダウンロード URL を入力してください。</translation>
    </message>
    <message>
        <source>출력 파일을 지정하세요.</source>
        <translation>出力ファイルを指定してください。</translation>
    </message>
    <message>
        <source>키브렌</source>
        <translation>キブレン</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>설치 프로그램 만드는 중...</source>
        <translation>インストーラーを作成しています...</translation>
    </message>
    <message>
        <source>생성 실패</source>
        <translation>作成に失敗しました</translation>
    </message>
    <message>
        <source>설치 프로그램을 만들었습니다.
%1</source>
        <translation>インストーラーを作成しました。
%1</translation>
    </message>
</context>
</TS>
