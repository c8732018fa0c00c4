#include <cstdio>

#include "morvex.h"

int main(int argc, char **argv)
{
  generalDefault();
  printf("Model size = %d\n", 0);
  return 0;
}
