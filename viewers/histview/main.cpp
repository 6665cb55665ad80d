#include "viewers/histview/main_window.h"

int main(int argc, char** argv)
{
    return telvo::viewers::RunViewer<telvo::histview::TFrmDatalog>(argc, argv);
}
