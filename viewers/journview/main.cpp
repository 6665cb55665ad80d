#include "viewers/journview/main_window.h"

int main(int argc, char** argv)
{
    return telvo::viewers::RunViewer<telvo::journview::TfrmMain>(argc, argv);
}
