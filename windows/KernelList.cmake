# The five stand-alone process-code libraries that ship as Windows DLLs, each with the resource type
# under which the plug-in library carries it (ID 1000).
set(DYNARA_WINDOWS_KERNELS
  kernel_generic:XWGN
  kernel_athlon:XWAT
  kernel_athlon4:XWA4
  kernel_pentium4:XWP4
  kernel_multicore:XWMC)
