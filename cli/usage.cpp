#include "usage.h"

#include <cstdio>

#include "console_text.h"

namespace kiv::cli {

namespace {

// Printed as it stands with one line feed after it: passed as an argument, never as a format, so a
// percent sign is written once.
const char* const kUsage =
    "키브렌 Kivrel CLI\n"
    "\n"
    "사용법: kiv <명령> [옵션]\n"
    "\n"
    "명령:\n"
    "  a <압축파일> <대상...>   압축 생성 (.kiv / .zip / .7z)\n"
    "  x <압축파일> [-o 폴더]   압축 해제 (kiv/zip/7z/rar/tar/gz/iso/cab...)\n"
    "  l <압축파일>             내용 보기\n"
    "  sfx <압축.kiv> <출력.exe> 설치 exe(SFX) 생성\n"
    "  bench <대상>             압축 모드별 벤치마크\n"
    "  version                  버전 정보\n"
    "\n"
    "옵션:\n"
    "  -p <암호>      암호 설정/입력\n"
    "  --hide         파일 목록까지 암호화 (.kiv/.7z, -p 필요)\n"
    "  -m <모드>      .kiv 전용: fast(기본, zstd) | max(lzma2) | store\n"
    "  -l <레벨>      압축 레벨 (.kiv fast: 1~22, max: 0~9 / zip·7z: 0~9)\n"
    "  -v <크기MB>    분할 압축 볼륨 크기\n"
    "  -o <폴더>      해제 대상 폴더 (기본: 현재 폴더)\n"
    "  -t <개수>      스레드 수 (.kiv 전용, 기본: 모든 코어)\n"
    "\n"
    "sfx 옵션:\n"
    "  --name <이름>     표시 이름    --ver <버전>      표시 버전\n"
    "  --dir <경로>      기본 설치 경로 (%LOCALAPPDATA% 등 변수 가능)\n"
    "  --run <상대경로>  설치 후 실행  --shortcut <상대경로> 바탕화면 바로가기\n"
    "  --setup <\"상대exe 인자\">  설치 직후 조용히 실행할 설정 명령\n"
    "  --setup-label <문구>      설정 명령 체크박스 문구 (기본 켜짐)\n"
    "  --no-choose-dir   설치 경로 변경 금지  --stub <경로> 스텁 지정\n"
    "  --url <주소>      웹 인스톨러 (설치 시 .kiv 다운로드; 출력.exe만 지정)\n"
    "  --hash-of <파일>  업로드할 .kiv에서 SHA-256/크기 자동 계산 (권장)\n"
    "  --bg <이미지[;이미지..]>  배경 이미지 (여러 장이면 슬라이드쇼)\n"
    "  --bg-interval <초>        슬라이드쇼 간격 (기본 6)\n"
    "  --bgvideo <mp4>   배경 영상 (재생 불가 환경은 이미지로 폴백)\n"
    "  --license <txt>   사용권 계약 (동의해야 설치 가능)";

}  // namespace

void printUsage() {
    // The text goes in as an argument and not as the format, because its percent signs would
    // otherwise be read as conversions.
    printOut("%s\n", kUsage);
}

}  // namespace kiv::cli
