<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ko">
<context>
    <name>SfxDialog</name>
    <message>
        <source>설치 프로그램 만들기</source>
        <translation>Create Installer</translation>
    </message>
    <message>
        <source>키브렌 아카이브 (*.kiv)</source>
        <translation>Kivrel archive (*.kiv)</translation>
    </message>
    <message>
        <source>찾아보기</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>원본</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>단일 exe (아카이브 포함)</source>
        <translation>Single exe (archive embedded)</translation>
    </message>
    <message>
        <source>웹 인스톨러 (설치 시 다운로드)</source>
        <translation>Web installer (download on install)</translation>
    </message>
    <message>
        <source>방식</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>.kiv 아카이브 선택</source>
        <translation>Select .kiv Archive</translation>
    </message>
    <message>
        <source>.kiv 파일</source>
        <translation>.kiv File</translation>
    </message>
    <message>
        <source>다운로드 주소</source>
        <translation>Download URL</translation>
    </message>
    <message>
        <source>업로드할 .kiv 파일 (SHA-256 자동 계산, 권장)</source>
        <translation>The .kiv you will upload (auto SHA-256, recommended)</translation>
    </message>
    <message>
        <source>업로드할 .kiv 선택</source>
        <translation>Select the .kiv to Upload</translation>
    </message>
    <message>
        <source>무결성 원본</source>
        <translation>Integrity Source</translation>
    </message>
    <message>
        <source>설치 정보</source>
        <translation>Install Info</translation>
    </message>
    <message>
        <source>설치 프로그램 저장</source>
        <translation>Save Installer</translation>
    </message>
    <message>
        <source>설치 프로그램 (*.exe)</source>
        <translation>Installer (*.exe)</translation>
    </message>
    <message>
        <source>출력 파일</source>
        <translation>Output File</translation>
    </message>
    <message>
        <source>비우면 파일명 사용</source>
        <translation>Leave empty to use the file name</translation>
    </message>
    <message>
        <source>표시 이름</source>
        <translation>Display Name</translation>
    </message>
    <message>
        <source>버전</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>비우면 %LOCALAPPDATA%\이름 (환경변수 사용 가능)</source>
        <translation>Empty = %LOCALAPPDATA%\Name (env vars allowed)</translation>
    </message>
    <message>
        <source>기본 설치 경로</source>
        <translation>Default Install Path</translation>
    </message>
    <message>
        <source>사용자가 설치 경로를 바꿀 수 있음</source>
        <translation>User can change the install path</translation>
    </message>
    <message>
        <source>설치 후 실행할 파일 (설치 폴더 기준 상대 경로)</source>
        <translation>File to run after install (relative to install dir)</translation>
    </message>
    <message>
        <source>설치 후 실행</source>
        <translation>Run After Install</translation>
    </message>
    <message>
        <source>바탕화면 바로가기 대상 (비우면 없음)</source>
        <translation>Desktop shortcut target (empty = none)</translation>
    </message>
    <message>
        <source>바로가기</source>
        <translation>Shortcut</translation>
    </message>
    <message>
        <source>설치 화면 연출</source>
        <translation>Installer Visuals</translation>
    </message>
    <message>
        <source>배경 이미지 (여러 장 선택 시 슬라이드쇼)</source>
        <translation>Background images (multiple = slideshow)</translation>
    </message>
    <message>
        <source>배경 이미지 선택</source>
        <translation>Select Background Images</translation>
    </message>
    <message>
        <source>이미지 (*.png *.jpg *.jpeg *.bmp)</source>
        <translation>Images (*.png *.jpg *.jpeg *.bmp)</translation>
    </message>
    <message>
        <source>배경 이미지</source>
        <translation>Background Images</translation>
    </message>
    <message>
        <source>초</source>
        <translation>s</translation>
    </message>
    <message>
        <source>슬라이드쇼 간격</source>
        <translation>Slideshow Interval</translation>
    </message>
    <message>
        <source>배경 영상 mp4 (재생 불가 환경은 이미지로 폴백)</source>
        <translation>Background video mp4 (falls back to images)</translation>
    </message>
    <message>
        <source>배경 영상 선택</source>
        <translation>Select Background Video</translation>
    </message>
    <message>
        <source>동영상 (*.mp4)</source>
        <translation>Video (*.mp4)</translation>
    </message>
    <message>
        <source>배경 영상</source>
        <translation>Background Video</translation>
    </message>
    <message>
        <source>사용권 계약 텍스트 (동의해야 설치 가능)</source>
        <translation>License text (must accept to install)</translation>
    </message>
    <message>
        <source>라이선스 파일 선택</source>
        <translation>Select License File</translation>
    </message>
    <message>
        <source>텍스트 (*.txt);;모든 파일 (*)</source>
        <translation>Text (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>라이선스</source>
        <translation>License</translation>
    </message>
    <message>
        <source>만들기</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>.kiv 아카이브를 선택하세요.</source>
        <translation>Select a .kiv archive.</translation>
    </message>
    <message>
        <source>다운로드 주소를 입력하세요.</source>
        <translation>Enter a download URL.</translation>
    </message>
    <message>
        <source>출력 파일을 지정하세요.</source>
        <translation>Specify an output file.</translation>
    </message>
    <message>
        <source>키브렌</source>
        <translation>Kivrel</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>설치 프로그램 만드는 중...</source>
        <translation>Creating installer...</translation>
    </message>
    <message>
        <source>생성 실패</source>
        <translation>Creation failed</translation>
    </message>
    <message>
        <source>설치 프로그램을 만들었습니다.
%1</source>
        <translation>Installer created.
%1</translation>
    </message>
</context>
</TS>
